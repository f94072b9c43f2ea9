// Conversions per second of the full chain WGS-84 latitude/longitude/height -> project grid (seven
// parameters, transverse Mercator, four parameters, corrections) and back, for one fixed parameter
// set, beside PROJ's proj_trans_generic on the equivalent pipeline over the same points in the same
// run. Compare the items_per_second of the Kestrova and Proj rows of the same direction.
#include "geodesy/convert.h"
// The parameter set and its PROJ pipeline are the ones the tests hold the chain against.
#include "tests/geodesy/chain_reference.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kDeg = projref::kDeg;
constexpr std::size_t kPoints = 4096;

ConvertPar benchPar() { return chainref::chainPar(chainref::kSevens[0]); }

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

// PROJ's pipeline run over the points in place, one direction after the other.
void runProj(benchmark::State& state, std::initializer_list<PJ_DIRECTION> directions)
{
    PJ* pj = proj_create(PJ_DEFAULT_CTX, chainref::chainPipeline(benchPar()).c_str());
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

void BM_ProjForward(benchmark::State& state) { runProj(state, {PJ_FWD}); }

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

void BM_ProjRoundTrip(benchmark::State& state) { runProj(state, {PJ_FWD, PJ_INV}); }

} // namespace

BENCHMARK(BM_KestrovaForward);
BENCHMARK(BM_ProjForward);
BENCHMARK(BM_KestrovaRoundTrip);
BENCHMARK(BM_ProjRoundTrip);
BENCHMARK_MAIN();
