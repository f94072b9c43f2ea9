#pragma once
// Texts of Kestrova's string table that the survey uses, by their string-table numbers, and the
// survey's other texts. They are the program's own and must stay byte for byte as they are.
#include <string_view>

#include "devices/solution_texts.h"

namespace kestrova::strings {

inline constexpr std::string_view k61248 = devices::solution_text::kInvalid;
inline constexpr std::string_view k61249 = devices::solution_text::kSingle;
inline constexpr std::string_view k61250 = devices::solution_text::kDifferential;
inline constexpr std::string_view k61251 = devices::solution_text::kFloat;
inline constexpr std::string_view k61252 = devices::solution_text::kFixed;
inline constexpr std::string_view k61253 = devices::solution_text::kL1Float;
inline constexpr std::string_view k61254 = devices::solution_text::kL1Fixed;
inline constexpr std::string_view k61303 = "可见卫星";
inline constexpr std::string_view k61317 = "差分3D";
inline constexpr std::string_view k61318 = "差分2D";
inline constexpr std::string_view k61380 =
    "未收到GPS1接收机的数据,请检查: 1.测量仪器是否选择正确 2.通讯接口及波特率等参数是否设置正确";
inline constexpr std::string_view k61381 =
    "  3.检查GPS1主机是否未开机或接收机是否正常工作 4.检查GPS1主机串口电缆是否接上电脑指定串口";
inline constexpr std::string_view k61382 =
    "未收到GPS2接收机的数据,请检查: 1.测量仪器是否选择正确 2.通讯接口及波特率等参数是否设置正确";
inline constexpr std::string_view k61383 =
    "  3.检查GPS2主机是否未开机或接收机是否正常工作 4.检查GPS2主机串口电缆是否接上电脑指定串口";
inline constexpr std::string_view k61501 = "*****成功打开GPS1口*****";
inline constexpr std::string_view k61502 = "*****成功打开数据转发口*****";
inline constexpr std::string_view k61503 = "打开数据转发口失败，不能进行数据转发！";
inline constexpr std::string_view k61504 = "*****成功打开GPS2口*****";
inline constexpr std::string_view k61506 = "*****成功打开电罗经口*****";
inline constexpr std::string_view k61507 = "*****成功关闭GPS1口*****";
inline constexpr std::string_view k61508 = "*****成功关闭GPS2口*****";
inline constexpr std::string_view k61510 = "*****成功关闭电罗经口*****";
inline constexpr std::string_view k61511 = "GPS1端口设置错误,该端口可能已被占用,请检查";
inline constexpr std::string_view k61513 = "GPS2端口设置错误,该端口可能已被占用,请检查";
inline constexpr std::string_view k61515 = "电罗经端口设置错误,该端口可能已被占用,请检查";
inline constexpr std::string_view k61639 = "*****暂停数据采集*****";

} // namespace kestrova::strings

namespace acquisition::text {

// Row titles of the live data panel.
inline constexpr std::string_view kSolution = "解算状态";
inline constexpr std::string_view kDiffState = "差分状态";
inline constexpr std::string_view kHdop = "Hdop值";
inline constexpr std::string_view kPdop = "Pdop值";
inline constexpr std::string_view kVdop = "Vdop值";
inline constexpr std::string_view kVisible = "可见卫星";
inline constexpr std::string_view kUsed = "锁定卫星";
inline constexpr std::string_view kBaseId = "基站ID";
inline constexpr std::string_view kBaseType = "基站类型";
inline constexpr std::string_view kResidual = "残差";
inline constexpr std::string_view kK43Strength = "K43强度";
inline constexpr std::string_view kK43Snr = "K43信噪比";
inline constexpr std::string_view kK43Frequency = "K43频率";
inline constexpr std::string_view kHrms = "HRMS";
inline constexpr std::string_view kVrms = "VRMS";
inline constexpr std::string_view kBottomHeight = "水底高程";
inline constexpr std::string_view kPointInterval = "点位间隔";
inline constexpr std::string_view kDepth = "水 深";
inline constexpr std::string_view kLfDepth = "低频水深";
inline constexpr std::string_view kDate = "日 期";
inline constexpr std::string_view kTime = "时 间";
inline constexpr std::string_view kEllHeight = "椭球高";
inline constexpr std::string_view kHeight = "高程h";
inline constexpr std::string_view kGridX = "坐标x";
inline constexpr std::string_view kGridY = "坐标y";
inline constexpr std::string_view kCurrentLine = "当前测线";
inline constexpr std::string_view kPointName = "测量点名";
inline constexpr std::string_view kLongitude = "经 度";
inline constexpr std::string_view kLatitude = "纬 度";
inline constexpr std::string_view kSpeed = "航 速";
inline constexpr std::string_view kCourse = "航 向";
inline constexpr std::string_view kBaseDistance = "基站距离";
inline constexpr std::string_view kBaseDistance2 = "基站距离2";
inline constexpr std::string_view kTargetDistance = "目标距离";
inline constexpr std::string_view kStartDistance = "起点距离";
inline constexpr std::string_view kEndDistance = "终点距离";
inline constexpr std::string_view kTargetDirection = "目标方向";
inline constexpr std::string_view kNoBase = "无基站";

// Guidance words: where to steer, and the units of the guidance texts.
inline constexpr std::string_view kToNorth = "向北";
inline constexpr std::string_view kToSouth = "向南";
inline constexpr std::string_view kToEast = "向东";
inline constexpr std::string_view kToWest = "向西";
inline constexpr std::string_view kToLeft = "向左";
inline constexpr std::string_view kToRight = "向右";
inline constexpr std::string_view kMetre = "米";
inline constexpr std::string_view kHours = "小时";
inline constexpr std::string_view kMinutes = "分钟";
inline constexpr std::string_view kSeconds = "秒";
inline constexpr std::string_view kStandingStill = "船位静止";
inline constexpr std::string_view kAutoLineChangeOn = "系统进入自动换线模式!";
inline constexpr std::string_view kAutoLineChangeOff = "系统退出自动换线模式!";
inline constexpr std::string_view kNoChannelBoundaries = "无法进入自动换线模式，请检查边界线!";
// What the automatic line change needs, logged after the refusal: the two boundary polylines the
// channel layout draws, named after the survey width.
inline constexpr const char* kChannelBoundariesNeeded =
    "自动换线需要第一图层中两条名称含\"CHANNEL-\"的边界折线(由航道布线生成，名称末尾为测量宽，如CHANNEL-51-40.000"
    "和CHANNEL-52-40.000)，只找到%d条。";
inline constexpr std::string_view kChannelBoundariesUnusable =
    "两条边界折线各需两个以上节点，名称末尾的测量宽需为正数(如CHANNEL-51-40.000)。";

// Solution and differential texts.
inline constexpr std::string_view k3d = "3D状态";
inline constexpr std::string_view k2d = "2D状态";
inline constexpr std::string_view kNoPosition = "位置无效";
inline constexpr std::string_view kReceiving = "接收";
inline constexpr std::string_view kDifferential = "差分";
inline constexpr std::string_view kNoDifferential = "无差分";
inline constexpr std::string_view kAdaptive = "自动适应";

inline constexpr std::string_view kStartReceivingGps1 = "开始接收GPS1数据";
inline constexpr std::string_view kSounderWord = "测深仪";
inline constexpr std::string_view kSendFailed = "发送失败!";
inline constexpr std::string_view kBaseMoved = "基准站位置已经改变！请重复设站或使用控制点校正！";
inline constexpr std::string_view kResidualTooLarge = "K48残差超限,残差值为:%.3f米!";
inline constexpr std::string_view kHdopTooLarge = "HDOP值过大,HDOP值为%.3f!";
inline constexpr std::string_view kVdopTooLarge = "VDOP值过大,VDOP值为%.3f!";
inline constexpr std::string_view kNoSounderData = "未收到水深数据！请检查测深仪软件是否正在测量。";
inline constexpr std::string_view kTiltOpened = "*****成功打开角度传感器*****";
inline constexpr std::string_view kPressureOpened = "*****成功打开压力传感器*****";
inline constexpr std::string_view kTiltClosed = "*****成功关闭角度传感器*****";
inline constexpr std::string_view kPressureClosed = "*****成功关闭压力传感器*****";
inline constexpr std::string_view kCaption = "提示";
inline constexpr std::string_view kGps1ModelInvalid = "请重新设置GPS1仪器型号！";
inline constexpr std::string_view kGps2ModelInvalid = "请重新设置GPS2仪器型号！";
inline constexpr std::string_view kTiltPortError = "倾斜仪端口设置错误,该端口可能已被占用,请检查!";
// Rows of the auxiliary sensors.
inline constexpr std::string_view kWaterLevel = "水位高";
inline constexpr std::string_view kTiltAngle = "倾斜角度";
inline constexpr std::string_view kNetAlreadyConnected = "客户端已经连接！";
inline constexpr std::string_view kNetConnected = "客户端连接成功！";
inline constexpr std::string_view kNetDisconnected = "客户端断开成功！";
inline constexpr std::string_view kNetAlreadyDisconnected = "客户端已经断开！";
inline constexpr std::string_view kNetDisconnectFailed = "客户端断开失败！";
inline constexpr std::string_view kBeaconGps1Connected = "GPS1已连接,请断开GPS1后再进行信标机设置!";
inline constexpr std::string_view kInfoCaption = "信息提示:";
// Said once when the receiver's data format gives records without heights, which the record
// check refuses.
inline constexpr std::string_view kNoHeightsNoRecords =
    "GPS1数据格式(GLL/RMC)不含高程,记录不完整,不记录测量点";
// Said once per survey, before the first GPS1 sentence that held an impossible value (a field out of
// its range, or a number that is none); such sentences make no fix.
inline constexpr std::string_view kOutOfRange = "GPS1语句数值超出范围,不作定位,不记录: ";
// Said once per outage of the network rover link.
inline constexpr std::string_view kNetSendFailed = "GGA数据发送至网络服务器失败!";

// A port's device that went away during the survey (a USB adapter pulled, a cable loose), and its
// return: the port's name, then the device path.
inline constexpr const char* kPortDeviceLost = "%s端口的设备已断开(%s),所显示的数据已不是当前数据;设备接回后自动重新连接";
inline constexpr const char* kPortDeviceBack = "%s端口的设备已重新连接(%s),继续接收数据";
// A device reopened at the port's path that sent no valid data for the receiver's silence time:
// another device has the path now. The port lets it go and keeps looking.
inline constexpr const char* kPortDeviceNotTheReceiver =
    "%s端口重新打开的设备(%s)没有送来有效数据,不是原来的设备;已断开,继续查找";

} // namespace acquisition::text
