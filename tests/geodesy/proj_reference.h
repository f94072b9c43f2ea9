#pragma once
// A PROJ operation built from a "+proj=..." string, for the tests that hold the engine against it.
#include <proj.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace projref {

inline constexpr double kDeg = std::numbers::pi / 180.0;

class Operation {
public:
    explicit Operation(const std::string& definition)
        : m_pj(proj_create(PJ_DEFAULT_CTX, definition.c_str()), &proj_destroy)
    {
    }
    bool valid() const { return m_pj != nullptr; }

    // Geodetic input in degrees (longitude first, as PROJ orders it) to whatever the operation gives.
    PJ_COORD forwardDeg(double lonDeg, double latDeg, double h = 0.0) const
    {
        return run(PJ_FWD, proj_coord(lonDeg * kDeg, latDeg * kDeg, h, 0.0));
    }
    // Plane or cartesian input to geodetic output in degrees (lam, phi).
    PJ_COORD inverseToDeg(double a, double b, double c = 0.0) const
    {
        PJ_COORD out = run(PJ_INV, proj_coord(a, b, c, 0.0));
        out.v[0] /= kDeg;
        out.v[1] /= kDeg;
        return out;
    }
    PJ_COORD run(PJ_DIRECTION dir, PJ_COORD in) const
    {
        proj_errno_reset(m_pj.get());
        return proj_trans(m_pj.get(), dir, in);
    }
    PJ* get() const { return m_pj.get(); }

private:
    std::unique_ptr<PJ, decltype(&proj_destroy)> m_pj;
};

// Exact text of a double for a PROJ definition.
inline std::string num(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// "+a=... +rf=..." of an ellipsoid.
inline std::string ellipsoid(double a, double invF) { return " +a=" + num(a) + " +rf=" + num(invF); }

} // namespace projref
