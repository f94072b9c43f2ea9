// Conversions per second of the full chain WGS-84 latitude/longitude/height -> project grid (seven
// parameters, transverse Mercator, four parameters, corrections) and back, for one fixed parameter
// set, beside PROJ's proj_trans_generic on the equivalent pipeline over the same points in the same
// run. Compare the items_per_second of the Kestrova and Proj rows of the same direction.
#include "geodesy/convert.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr std::size_t kPoints = 4096;

ConvertPar benchPar()
{
    ConvertPar par;
    InitCoordSystemDefaults(par); // Beijing-54
    par.nTMode = 0;
    par.dTCenter = 114.3; // 114 30'
    par.dTy = 500000.0;
    par.nUseSeven = 1;
    par.dSevenX = -15.415;
    par.dSevenY = 157.025;
    par.dSevenZ = 94.74;
    par.dSevenRx = 1.465;
    par.dSevenRy = -0.312;
    par.dSevenRz = -0.08;
    par.dSevenK = 0.117;
    par.nUseFour = 1;
    par.dFourX = -1234.567;
    par.dFourY = 890.123;
    par.dFourA = 0.0130; // 0 01' 30"
    par.dFourK = 1.0000123;
    par.nUseCorrection = 1;
    par.dCorrectionX = 0.25;
    par.dCorrectionY = -0.5;
    par.dCorrectionH = 1.5;
    return par;
}

std::string num(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string projPipeline(const ConvertPar& p)
{
    const double alpha = (1.0 / 60.0 + 30.0 / 3600.0) * kDeg;
    const double kc = p.dFourK * std::cos(alpha), ks = p.dFourK * std::sin(alpha);
    const std::string ell = " +a=" + num(p.dDa) + " +rf=" + num(p.dDf);
    return "+proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=helmert +convention=coordinate_frame +approx"
           " +x=" + num(p.dSevenX) + " +y=" + num(p.dSevenY) + " +z=" + num(p.dSevenZ) + " +rx=" + num(p.dSevenRx)
         + " +ry=" + num(p.dSevenRy) + " +rz=" + num(p.dSevenRz) + " +s=" + num(p.dSevenK) + " +step +inv +proj=cart"
         + ell + " +step +proj=tmerc +lon_0=114.5 +k=1 +x_0=500000 +y_0=0" + ell + " +step +proj=affine +xoff="
         + num(p.dFourY + p.dCorrectionY) + " +yoff=" + num(p.dFourX + p.dCorrectionX) + " +zoff=" + num(p.dCorrectionH)
         + " +s11=" + num(kc) + " +s12=" + num(ks) + " +s21=" + num(-ks) + " +s22=" + num(kc);
}

// The same points for every benchmark: within 3 degrees of the central meridian, 18 to 45 N.
struct Points {
    std::vector<double> lat, lon, h;
    Points()
    {
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> la(18.0, 45.0), lo(111.5, 117.5), hh(-20.0, 80.0);
        for (std::size_t i = 0; i < kPoints; ++i) {
            lat.push_back(la(rng));
            lon.push_back(lo(rng));
            h.push_back(hh(rng));
        }
    }
};

const Points& points()
{
    static const Points p;
    return p;
}

void BM_KestrovaForward(benchmark::State& state)
{
    const ConvertPar par = benchPar();
    const Points& p = points();
    CConvert engine;
    std::vector<double> x(kPoints), y(kPoints), h(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i)
            engine.Wgs84ToLocalPlane(p.lat[i], p.lon[i], p.h[i], par, &x[i], &y[i], &h[i]);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ProjForward(benchmark::State& state)
{
    PJ* pj = proj_create(PJ_DEFAULT_CTX, projPipeline(benchPar()).c_str());
    if (!pj) {
        state.SkipWithError("PROJ pipeline not created");
        return;
    }
    const Points& p = points();
    std::vector<double> lon(kPoints), lat(kPoints), h(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            lon[i] = p.lon[i] * kDeg;
            lat[i] = p.lat[i] * kDeg;
            h[i] = p.h[i];
        }
        proj_trans_generic(pj, PJ_FWD, lon.data(), sizeof(double), kPoints, lat.data(), sizeof(double), kPoints,
                           h.data(), sizeof(double), kPoints, nullptr, 0, 0);
        benchmark::DoNotOptimize(lon.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    proj_destroy(pj);
}

// Forward and back for every point: one item is one round trip.
void BM_KestrovaRoundTrip(benchmark::State& state)
{
    const ConvertPar par = benchPar();
    const Points& p = points();
    CConvert engine;
    double x, y, h, B, L, hb;
    double sum = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            engine.Wgs84ToLocalPlane(p.lat[i], p.lon[i], p.h[i], par, &x, &y, &h);
            engine.LocalPlaneToWgs84(x, y, h, par, &B, &L, &hb);
            sum += B;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ProjRoundTrip(benchmark::State& state)
{
    PJ* pj = proj_create(PJ_DEFAULT_CTX, projPipeline(benchPar()).c_str());
    if (!pj) {
        state.SkipWithError("PROJ pipeline not created");
        return;
    }
    const Points& p = points();
    std::vector<double> lon(kPoints), lat(kPoints), h(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            lon[i] = p.lon[i] * kDeg;
            lat[i] = p.lat[i] * kDeg;
            h[i] = p.h[i];
        }
        proj_trans_generic(pj, PJ_FWD, lon.data(), sizeof(double), kPoints, lat.data(), sizeof(double), kPoints,
                           h.data(), sizeof(double), kPoints, nullptr, 0, 0);
        proj_trans_generic(pj, PJ_INV, lon.data(), sizeof(double), kPoints, lat.data(), sizeof(double), kPoints,
                           h.data(), sizeof(double), kPoints, nullptr, 0, 0);
        benchmark::DoNotOptimize(lat.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    proj_destroy(pj);
}

} // namespace

BENCHMARK(BM_KestrovaForward);
BENCHMARK(BM_ProjForward);
BENCHMARK(BM_KestrovaRoundTrip);
BENCHMARK(BM_ProjRoundTrip);
BENCHMARK_MAIN();
