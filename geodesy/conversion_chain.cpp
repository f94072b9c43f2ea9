// CConvert: projection dispatch and the conversion chains between WGS-84 and the project grid.
#include "geodesy/convert.h"

#include "geodesy/geodesy_constants.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

using namespace geodesy;

namespace {

// The numeric fields of a ConvertPar that a chain reads, for a const or a writable record; the
// texts play no part in a conversion.
template <class Par>
auto chainFields(Par& p)
{
    // The ties hold references, so two of them can be compared field by field, and assigning one
    // to another copies the fields through. A numeric field that a chain uses but that is absent
    // here would go unnoticed by sameChainParameters and never reach m_chainPar.
    return std::tie(p.dDa, p.dDf, p.nTMode, p.dTCenter, p.dTx, p.dTy, p.dTK, p.dTHeight, p.dTLat, p.dTAzimuth,
                    p.dTLon1, p.dTLon2, p.dTLat1, p.dTLat2, p.nUseCorrection, p.dCorrectionX, p.dCorrectionY,
                    p.dCorrectionH, p.nUseFour, p.dFourX, p.dFourY, p.dFourA, p.dFourK, p.nUseSeven, p.dSevenX,
                    p.dSevenY, p.dSevenZ, p.dSevenRx, p.dSevenRy, p.dSevenRz, p.dSevenK);
}

// Comparing bits rather than values makes a NaN equal to the same NaN, so such a field does not
// force a reload on every point.
std::uint64_t fieldBits(double v) { return std::bit_cast<std::uint64_t>(v); }
std::uint64_t fieldBits(int v) { return std::uint32_t(v); }

// The bits in which two records' fields differ, folded into one word: a single test then tells
// whether anything changed, with no branch per field.
template <class A, class B, std::size_t... I>
std::uint64_t differingBits(const A& a, const B& b, std::index_sequence<I...>)
{
    // Equal fields give 0 and add nothing to the result. An int field going from 5 to 4 gives 101
    // xor 100 = 1 in binary, and the OR keeps that bit whatever the other fields hold.
    return (... | (fieldBits(std::get<I>(a)) ^ fieldBits(std::get<I>(b))));
}

// Packed 114.30 means 114 degrees 30 minutes: ConvertAngle splits it into 114 and 30, and the
// result here is 114.5. The 10 has no effect in this direction, as ConvertAngle rounds only when
// it packs.
double dmsToDegrees(double dms) { return CConvert::ConvertAngle(dms, true, 10) * kRadToDeg; }

} // namespace

// Only stores members; the projection itself is set up by prepareProjection at the next BLToPlane
// or PlaneToBL. The seven angles are converted again only when the bits of at least one changed.
void CConvert::SetProjectionParameters(double xConst, double yConst, double centralDms, double scale, double baseLatDms,
                                       double projHeight, double azimuthDms, double lat2Dms, double lon2Dms,
                                       double lat1Dms, double lon1Dms)
{
    // The position in this array decides which member receives the angle below, so both lists must
    // change together.
    const std::array<double, 7> dms{centralDms, baseLatDms, azimuthDms, lat2Dms, lon2Dms, lat1Dms, lon1Dms};
    ProjectionAngles& angles = m_projAngles;
    if (!angles.set || differingBits(angles.dms, dms, std::make_index_sequence<dms.size()>()) != 0) {
        angles.set = true;
        angles.dms = dms;
        for (std::size_t i = 0; i < dms.size(); ++i)
            angles.degrees[i] = dmsToDegrees(dms[i]);
    }
    m_dXConst = xConst;
    m_dYConst = yConst;
    m_dCentralMeridian = angles.degrees[0];
    m_dScale = scale;
    m_dBaseLat = angles.degrees[1];
    m_dProjHeight = projHeight;
    m_dAzimuth = angles.degrees[2];
    m_dLat2 = angles.degrees[3];
    m_dLon2 = angles.degrees[4];
    m_dLat1 = angles.degrees[5];
    m_dLon1 = angles.degrees[6];
}

// Folds every type outside 3 to 7 into kind 0, the transverse Mercator. Types 1, 2 and 8 therefore
// share one set-up, and switching between them rebuilds nothing.
int CConvert::projectionKind(int type)
{
    return (type >= 3 && type <= 7) ? type : 0;
}

CConvert::ProjectionKey CConvert::currentProjectionKey(int type) const
{
    // Filled by position, so the order must follow the declaration of ProjectionKey. A member that
    // influences a set-up has to be in the key, or changing it would leave the old projection in
    // use.
    return ProjectionKey{projectionKind(type), m_dA, m_dInvF, m_dXConst, m_dYConst, m_dCentralMeridian, m_dScale,
                         m_dBaseLat, m_dProjHeight, m_dAzimuth, m_dLat2, m_dLon2, m_dLat1, m_dLon1};
}

// The members are public and can be written directly, so staleness is found by comparing their
// values with the key of the last set-up. The verdict is kept too: rejected parameters return
// false again without another attempt until some member changes.
bool CConvert::prepareProjection(int type)
{
    const ProjectionKey key = currentProjectionKey(type);
    if (m_projKeySet && key == m_projKey)
        return m_projValid;
    m_projKey = key;
    m_projKeySet = true;
    const double f = 1.0 / m_dInvF;
    int error = 0;
    switch (key.kind) {
    case 0:
        m_tm = makeTransverseMercator(m_dA, m_dInvF, m_dProjHeight, m_dScale, m_dXConst, m_dYConst, m_dCentralMeridian,
                                      m_dBaseLat);
        break;
    case 5: {
        double k = 1.0;
        // m_dYConst precedes m_dXConst because m_project works easting first, while x is the
        // northing in this class. The scale argument is a local 1.0, so m_dScale does not reach
        // this projection.
        error = m_project.SetMercator(m_dA, f, m_dBaseLat * kDegToRad, m_dCentralMeridian * kDegToRad, m_dYConst,
                                      m_dXConst, &k);
        break;
    }
    case 6:
        error = m_project.SetObliqueMercatorByAzimuth(m_dA, f, m_dBaseLat * kDegToRad, m_dCentralMeridian * kDegToRad,
                                                      m_dAzimuth * kDegToRad, m_dYConst, m_dXConst, m_dScale);
        break;
    case 7:
        error = m_project.SetObliqueMercatorByPoints(m_dA, f, m_dBaseLat * kDegToRad, m_dLat1 * kDegToRad,
                                                     m_dLon1 * kDegToRad, m_dLat2 * kDegToRad, m_dLon2 * kDegToRad,
                                                     m_dYConst, m_dXConst, m_dScale);
        break;
    default: // 3 and 4 prepare on their first point
        break;
    }
    // Any nonzero code from the set-up rejects it, whereas a single point is judged by
    // projectionOk, which lets the longitude warning pass.
    m_projValid = error == 0;
    return m_projValid;
}

namespace {

// Fills the part of the record that is the same for every point, with angles in radians; the
// caller adds the point itself as dLam and dPhi, or as dX and dY.
StereographicRecord stereoRecord(const CConvert& c)
{
    StereographicRecord rec;
    rec.dA = c.m_dA;
    rec.dInvF = c.m_dInvF;
    rec.dLam0 = c.m_dCentralMeridian * kDegToRad;
    rec.dPhi0 = c.m_dBaseLat * kDegToRad;
    rec.dX0 = c.m_dXConst;
    rec.dY0 = c.m_dYConst;
    rec.dK0 = c.m_dScale;
    return rec;
}

// Errors of types 5 to 7 fail a conversion; the far-longitude warning does not.
bool projectionOk(int bits) { return (bits & ~CProject::kWarnLongitude) == 0; }

} // namespace

// Types 5 to 7 write to local variables first, so a rejected point leaves x and y as they were.
int CConvert::BLToPlane(int type, double latDeg, double lonDeg, double* x, double* y)
{
    if (!prepareProjection(type))
        return 0;
    const double phi = latDeg * kDegToRad, lam = lonDeg * kDegToRad;
    double easting = 0, northing = 0;
    switch (projectionKind(type)) {
    case 0:
        m_tm.forward(phi, std::sin(phi), std::cos(phi), lam, x, y);
        return 1;
    case 3:
    case 4: {
        StereographicRecord rec = stereoRecord(*this);
        rec.dLam = lam;
        rec.dPhi = phi;
        // The last argument is what separates type 3 (0) from type 4 (1); the record is built
        // alike for both.
        m_project.StereographicForward(rec, type == 3 ? 0 : 1);
        *x = rec.dX;
        *y = rec.dY;
        return 1;
    }
    case 5:
        if (!projectionOk(m_project.MercatorForward(phi, lam, &easting, &northing)))
            return 0;
        break;
    // Types 6 and 7 differ only in how prepareProjection set up m_project, so they share this
    // call.
    default:
        if (!projectionOk(m_project.ObliqueMercatorForward(phi, lam, &easting, &northing)))
            return 0;
        break;
    }
    *x = northing;
    *y = easting;
    return 1;
}

int CConvert::PlaneToBL(int type, double x, double y, double* latRad, double* lonRad)
{
    if (!prepareProjection(type))
        return 0;
    double lat = 0, lon = 0;
    switch (projectionKind(type)) {
    case 0:
        m_tm.inverse(x, y, latRad, lonRad);
        return 1;
    case 3:
    case 4: {
        StereographicRecord rec = stereoRecord(*this);
        rec.dX = x;
        rec.dY = y;
        m_project.StereographicInverse(rec, type == 3 ? 0 : 1);
        *latRad = rec.dPhi;
        *lonRad = rec.dLam;
        return 1;
    }
    case 5:
        // The plane pair is swapped on the way in: y is the easting, which m_project takes first.
        if (!projectionOk(m_project.MercatorInverse(y, x, &lat, &lon)))
            return 0;
        break;
    default:
        if (!projectionOk(m_project.ObliqueMercatorInverse(y, x, &lat, &lon)))
            return 0;
        break;
    }
    *latRad = lat;
    *lonRad = lon;
    return 1;
}

bool CConvert::sameChainParameters(const ConvertPar& par) const
{
    // Bit equality: a field changed from 0 to -0 reloads the set, which is harmless.
    const auto loaded = chainFields(m_chainPar);
    const auto given = chainFields(par);
    // The flag is needed because a first set could match the initial fields of m_chainPar, and the
    // derived values would then be used without having been computed.
    return m_chainLoaded
        && differingBits(loaded, given, std::make_index_sequence<std::tuple_size_v<decltype(loaded)>>()) == 0;
}

// Computes once what each point of the chain reuses. Everything derived from the set must be
// refreshed here, since the chains call this only when sameChainParameters finds a difference.
void CConvert::loadChain(const ConvertPar& par)
{
    chainFields(m_chainPar) = chainFields(par);
    m_chainLoaded = true;
    m_chainCentral = dmsToDegrees(par.dTCenter);
    m_chainBaseLat = dmsToDegrees(par.dTLat);
    m_chainAzimuth = dmsToDegrees(par.dTAzimuth);
    m_chainLat2 = dmsToDegrees(par.dTLon1);
    m_chainLon2 = dmsToDegrees(par.dTLon2);
    m_chainLat1 = dmsToDegrees(par.dTLat1);
    m_chainLon1 = dmsToDegrees(par.dTLat2);
    m_chainFourAngle = ConvertAngle(par.dFourA, true, 10);
    m_local = makeEllipsoid(par.dDa, par.dDf);
    m_chainTransverseMercator = projectionKind(par.nTMode) == 0;
    // For types 3 to 7 m_chainTm keeps its former content; the flag stops the chain from using it,
    // and those types go through BLToPlane or PlaneToBL.
    if (m_chainTransverseMercator)
        m_chainTm = makeTransverseMercator(par.dDa, par.dDf, par.dTHeight, par.dTK, par.dTx, par.dTy, m_chainCentral,
                                           m_chainBaseLat);
    m_chainSeven = makeSeven(par.dSevenX, par.dSevenY, par.dSevenZ, par.dSevenRx, par.dSevenRy, par.dSevenRz,
                             par.dSevenK);
    m_chainFour = Four{par.dFourX, par.dFourY, par.dFourK, std::sin(m_chainFourAngle), std::cos(m_chainFourAngle)};
}

// What SetProjectionParameters and SetEllipsoid would store for the loaded set, without converting
// the angles again.
void CConvert::publishProjection()
{
    // m_projAngles can stay as it is, because SetProjectionParameters rewrites all the projection
    // members from its own cache whenever it is called.
    const ConvertPar& p = m_chainPar;
    m_dXConst = p.dTx;
    m_dYConst = p.dTy;
    m_dCentralMeridian = m_chainCentral;
    m_dScale = p.dTK;
    m_dBaseLat = m_chainBaseLat;
    m_dProjHeight = p.dTHeight;
    m_dAzimuth = m_chainAzimuth;
    m_dLat2 = m_chainLat2;
    m_dLon2 = m_chainLon2;
    m_dLat1 = m_chainLat1;
    m_dLon1 = m_chainLon1;
    m_dA = p.dDa;
    m_dInvF = p.dDf;
}

void CConvert::publishSeven() { storeSeven(m_chainSeven); }

void CConvert::publishFour()
{
    m_dFourDx = m_chainPar.dFourX;
    m_dFourDy = m_chainPar.dFourY;
    m_dFourAngle = m_chainFourAngle;
    m_dFourK = m_chainPar.dFourK;
}

// Takes the sine and cosine of the latitude that geodeticOf already produced, which saves
// computing them again. The other types go back to degrees because BLToPlane expects them.
bool CConvert::chainProject(const Geodetic& g, double* px, double* py)
{
    if (m_chainTransverseMercator) {
        m_chainTm.forward(g.lat, g.sinLat, g.cosLat, g.lon, px, py);
        return true;
    }
    return BLToPlane(m_chainPar.nTMode, g.lat * kRadToDeg, g.lon * kRadToDeg, px, py) != 0;
}

bool CConvert::chainProjectDegrees(double latDeg, double lonDeg, double* px, double* py)
{
    if (m_chainTransverseMercator) {
        const double B = latDeg * kDegToRad;
        m_chainTm.forward(B, std::sin(B), std::cos(B), lonDeg * kDegToRad, px, py);
        return true;
    }
    return BLToPlane(m_chainPar.nTMode, latDeg, lonDeg, px, py) != 0;
}

int CConvert::Wgs84ToLocalPlane(double latDeg, double lonDeg, double h, const ConvertPar& par, double* x, double* y,
                                double* hOut)
{
    if (!sameChainParameters(par))
        loadChain(par);
    const ConvertPar& p = m_chainPar;
    // Must come before the projection step: for types 3 to 7 BLToPlane reads these members, and
    // another call may have changed them since the last point.
    publishProjection();
    double px = 0, py = 0, height = h;
    // Without the seven parameters the WGS-84 latitude and longitude are projected as they stand
    // on the local ellipsoid, and the height passes through unchanged.
    if (p.nUseSeven != 0) {
        double X, Y, Z;
        blhToXyz(m_wgs84, latDeg * kDegToRad, lonDeg * kDegToRad, h, &X, &Y, &Z);
        publishSeven();
        applySeven(m_chainSeven, &X, &Y, &Z);
        const Geodetic g = geodeticOf(m_local, X, Y, Z);
        height = g.h;
        if (!chainProject(g, &px, &py))
            return 0;
    } else if (!chainProjectDegrees(latDeg, lonDeg, &px, &py)) {
        return 0;
    }
    if (p.nUseFour != 0) {
        publishFour();
        applyFour(m_chainFour, &px, &py);
    }
    // Only the value 1 turns the corrections on, while any nonzero value enables the four or seven
    // parameters. LocalPlaneToWgs84 tests it the same way, so both directions agree.
    if (p.nUseCorrection == 1) {
        px += p.dCorrectionX;
        py += p.dCorrectionY;
        height += p.dCorrectionH;
    }
    *x = px;
    *y = py;
    *hOut = height;
    return 1;
}

// Undoes the steps of Wgs84ToLocalPlane in reverse order. With a dCorrectionX of 5, a northing of
// 105 becomes 100 before the four-parameter set is inverted.
int CConvert::LocalPlaneToWgs84(double x, double y, double h, const ConvertPar& par, double* latRad, double* lonRad,
                                double* hOut)
{
    if (!sameChainParameters(par))
        loadChain(par);
    const ConvertPar& p = m_chainPar;
    if (p.nUseCorrection == 1) {
        x -= p.dCorrectionX;
        y -= p.dCorrectionY;
        h -= p.dCorrectionH;
    }
    if (p.nUseFour != 0) {
        publishFour();
        inverseFour(m_chainFour, &x, &y);
    }
    publishProjection();
    double B = 0, L = 0;
    if (m_chainTransverseMercator)
        m_chainTm.inverse(x, y, &B, &L);
    else if (!PlaneToBL(p.nTMode, x, y, &B, &L))
        return 0;
    if (p.nUseSeven != 0) {
        double X, Y, Z;
        blhToXyz(m_local, B, L, h, &X, &Y, &Z);
        publishSeven();
        inverseSeven(m_chainSeven, &X, &Y, &Z);
        // The engine is left on the WGS-84 ellipsoid after a datum shift. The next plane chain
        // restores the local one through publishProjection, but a direct BLToPlane call in between
        // would use WGS-84.
        m_dA = kWgs84A;
        m_dInvF = kWgs84InvF;
        xyzToBlh(m_wgs84, X, Y, Z, &B, &L, &h);
    }
    *latRad = B;
    *lonRad = L;
    *hOut = h;
    return 1;
}

// Converts in place, degrees in and degrees out. The datum shift is applied whatever nUseSeven
// holds; projection, four parameters and corrections take no part.
void CConvert::Wgs84ToLocalBL(double* latDeg, double* lonDeg, double* h, const ConvertPar& par)
{
    if (!sameChainParameters(par))
        loadChain(par);
    double X, Y, Z, B, L;
    blhToXyz(m_wgs84, *latDeg * kDegToRad, *lonDeg * kDegToRad, *h, &X, &Y, &Z);
    publishSeven();
    applySeven(m_chainSeven, &X, &Y, &Z);
    SetEllipsoid(m_local.a, m_local.invF);
    xyzToBlh(m_local, X, Y, Z, &B, &L, h);
    *latDeg = B * kRadToDeg;
    *lonDeg = L * kRadToDeg;
}

void CConvert::LocalToWgs84BL(double* latDeg, double* lonDeg, double* h, const ConvertPar& par)
{
    if (!sameChainParameters(par))
        loadChain(par);
    double X, Y, Z, B, L;
    blhToXyz(m_local, *latDeg * kDegToRad, *lonDeg * kDegToRad, *h, &X, &Y, &Z);
    publishSeven();
    inverseSeven(m_chainSeven, &X, &Y, &Z);
    // Changes only the ellipsoid members; the projection constants keep whatever was stored last.
    SetEllipsoid(kWgs84A, kWgs84InvF);
    xyzToBlh(m_wgs84, X, Y, Z, &B, &L, h);
    *latDeg = B * kRadToDeg;
    *lonDeg = L * kRadToDeg;
}
