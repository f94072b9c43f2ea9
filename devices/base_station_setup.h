#pragma once
// The commands that turn the receiver on the GPS1 port into a differential base station.
//
// The receiver model's row decides the command dialect: row 2 takes comma-separated text commands,
// row 1 the same commands with blanks, row 0 one binary frame; every other model gets none.
#include <string>
#include <vector>

namespace devices {

enum class BaseDialect { None, Binary, Blank, Comma };
BaseDialect BaseDialectOfModel(int model);

// Differential formats of the base station, in list order.
enum BaseFormat : int { kBaseRtca = 0, kBaseCmr = 1, kBaseRtcm = 2, kBaseRtcmV3 = 3, kBaseRox = 4 };

struct BaseStationRequest {
    double latitude = 0.0;  // degrees
    double longitude = 0.0; // degrees
    double height = 0.0;    // metres, antenna height included
    int format = kBaseRtca;
    int interval = 3;       // seconds between observation messages
    std::string stationId;  // at most four characters are sent
    bool repeatOnStart = false;
};

// What to send, in order.
struct BaseStationCommands {
    std::vector<std::string> lines;   // text lines, written unchanged
    // Text dialects with "repeat at next start": the payload of the binary frame with id 0x3A, as
    // pieces for CCommunication::SendBinaryCommand (empty for a format without a position line).
    bool sendRepeatFrame = false;
    std::string repeatFramePieces;
    std::string finalLine;            // "saveconfig\r\n" for the text dialects
    std::string hexFrame;             // binary dialect: bytes for SendHexWithChecksum
};

inline constexpr int kBaseRepeatFrameId = 0x3A;

BaseStationCommands BuildBaseStationCommands(BaseDialect dialect, const BaseStationRequest& request);

// Payload pieces that make SendBinaryCommand send these bytes as they stand: "A<c>" for a
// printable character, "C<n>" for a blank or a control character.
std::string BinaryCommandPieces(std::string_view bytes);

} // namespace devices
