// Conversions per second of the coordinate engine beside PROJ on the same points in the same run.
//   Forward / RoundTrip   the full chain WGS-84 latitude/longitude/height -> project grid (seven
//                         parameters, transverse Mercator, four parameters, corrections) for one fixed
//                         parameter set, against proj_trans_generic on the equivalent exact pipeline;
//   Datum                 WGS-84 geodetic -> local geodetic through the seven parameters, against
//                         PROJ's cart / helmert / inverse cart;
//   Projection            the chain with every set off (transverse Mercator only), and the projection
//                         called directly on a loaded engine, against PROJ's tmerc +approx, which is
//                         a series of the same kind;
//   FixSequence           the engine calls the survey makes for every fix (no PROJ counterpart).
// Compare the items_per_second of the Kestrova and Proj rows of the same group.
//
// Measured 2026-12-18, Release, one core (taskset), the machine shared with other builds: five runs
// of the engine before and after the prepared chain / Bowring change, alternated; medians of the
// ratios within each run (Kestrova over PROJ, above 1 is faster) and of the times:
//                           before            after
//   Forward                 1.84x (276 ns)    3.92x (134 ns)     PROJ 505-530 ns
//   RoundTrip               1.71x (626 ns)    2.77x (391 ns)     PROJ 1070-1080 ns
//   Datum                   1.55x (202 ns)    3.16x (99 ns)      PROJ 318-322 ns
//   ProjectionChain         0.66x (74 ns)     1.11x (44 ns)      tmerc +approx 49-50 ns
//   ProjectionDirect        0.83x (59 ns)     1.10x (45 ns)
//   FixSequence             388 ns            187 ns
// Projection-only results are the same to the bit as before; with the seven parameters the
// geocentric step moves results by at most 6 nm (1e-15 rad), and the chain stays 0.005 mm from the
// PROJ pipeline for the first set of chainref::kSevens.
#include "geodesy/convert.h"
// The parameter set and its PROJ pipeline are the ones the tests hold the chain against.
#include "tests/geodesy/chain_reference.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = projref::kDeg;
constexpr std::size_t kPoints = 4096;

ConvertPar benchPar() { return chainref::chainPar(chainref::kSevens[0]); }

// The chain set with the projection alone: Beijing-54, Gauss-Krueger at 114 30'.
ConvertPar projectionOnlyPar()
{
    return chainref::projectionPar(0, 6378245.0, 298.3, 114.3, 0.0, 1.0, 0.0, 500000.0);
}

const std::string kTmercApprox =
    "+proj=tmerc +approx +lon_0=114.5 +k=1 +x_0=500000 +y_0=0" + projref::ellipsoid(6378245.0, 298.3);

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

void runChainForward(benchmark::State& state, const ConvertPar& par)
{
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

void BM_KestrovaForward(benchmark::State& state) { runChainForward(state, benchPar()); }

// PROJ's operation run over the points in place, one direction after the other.
void runProj(benchmark::State& state, const std::string& definition, std::initializer_list<PJ_DIRECTION> directions)
{
    PJ* pj = proj_create(PJ_DEFAULT_CTX, definition.c_str());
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
        for (PJ_DIRECTION dir : directions)
            proj_trans_generic(pj, dir, lon.data(), sizeof(double), kPoints, lat.data(), sizeof(double), kPoints,
                               h.data(), sizeof(double), kPoints, nullptr, 0, 0);
        benchmark::DoNotOptimize(lat.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    proj_destroy(pj);
}

void BM_ProjForward(benchmark::State& state) { runProj(state, chainref::chainPipeline(benchPar()), {PJ_FWD}); }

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
    runProj(state, chainref::chainPipeline(benchPar()), {PJ_FWD, PJ_INV});
}

void BM_KestrovaDatum(benchmark::State& state)
{
    const ConvertPar par = benchPar();
    const Points& p = points();
    CConvert engine;
    std::vector<double> lat(kPoints), lon(kPoints), h(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            lat[i] = p.lat[i];
            lon[i] = p.lon[i];
            h[i] = p.h[i];
            engine.Wgs84ToLocalBL(&lat[i], &lon[i], &h[i], par);
        }
        benchmark::DoNotOptimize(lat.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ProjDatum(benchmark::State& state) { runProj(state, chainref::datumPipeline(benchPar()), {PJ_FWD}); }

void BM_KestrovaProjectionChain(benchmark::State& state) { runChainForward(state, projectionOnlyPar()); }

// The projection of a loaded engine, without the chain's parameter handling.
void BM_KestrovaProjectionDirect(benchmark::State& state)
{
    const ConvertPar par = projectionOnlyPar();
    const Points& p = points();
    CConvert engine;
    double x0, y0, h0;
    engine.Wgs84ToLocalPlane(p.lat[0], p.lon[0], p.h[0], par, &x0, &y0, &h0);
    std::vector<double> x(kPoints), y(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i)
            engine.BLToPlane(0, p.lat[i], p.lon[i], &x[i], &y[i]);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ProjTmercApprox(benchmark::State& state) { runProj(state, kTmercApprox, {PJ_FWD}); }

// What the survey does with its engine for every fix: load the set's ellipsoid and projection,
// project the fix alone, then convert it through the chain.
void BM_KestrovaFixSequence(benchmark::State& state)
{
    const ConvertPar par = benchPar();
    const Points& p = points();
    CConvert engine;
    double px, py, x, y, h;
    double sum = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            engine.SetEllipsoid(par.dDa, par.dDf);
            engine.SetProjectionParameters(par.dTx, par.dTy, par.dTCenter, par.dTK, par.dTLat, par.dTHeight,
                                           par.dTAzimuth, par.dTLon1, par.dTLon2, par.dTLat1, par.dTLat2);
            engine.BLToPlane(par.nTMode, p.lat[i], p.lon[i], &px, &py);
            engine.Wgs84ToLocalPlane(p.lat[i], p.lon[i], p.h[i], par, &x, &y, &h);
            sum += px + x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

BENCHMARK(BM_KestrovaForward);
BENCHMARK(BM_ProjForward);
BENCHMARK(BM_KestrovaRoundTrip);
BENCHMARK(BM_ProjRoundTrip);
BENCHMARK(BM_KestrovaDatum);
BENCHMARK(BM_ProjDatum);
BENCHMARK(BM_KestrovaProjectionChain);
BENCHMARK(BM_KestrovaProjectionDirect);
BENCHMARK(BM_ProjTmercApprox);
BENCHMARK(BM_KestrovaFixSequence);
BENCHMARK_MAIN();
