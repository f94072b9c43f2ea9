// A project's "Boat" file as the chart loads it, then the outline placed on the view.
#include "chart/vessel_outline.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto folder = fuzz::FreshFolder();
    fuzz::WriteFile("Boat", fuzz::Bytes(data, size));
    devices::CBoatShape shape;
    std::vector<devices::BoatDesignPoint> offsets;
    chart::LoadBoatShape(shape, folder, offsets);

    chart::VesselRecord vessel;
    vessel.x = 3000000.0;
    vessel.y = 500000.0;
    vessel.heading = 30.0;
    chart::ViewTransform view;
    view.scale = 0.1;
    view.originX = vessel.x;
    view.originY = vessel.y;
    view.screenX = 400.0;
    view.screenY = 300.0;
    chart::PlaceVesselOutline(vessel, shape, view);
    return 0;
}
