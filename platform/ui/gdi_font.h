#pragma once
// Fonts given the way the panels state them: a face, a height in pixels and a weight (100 to 900).
// The Chinese faces ("宋体", "仿宋", "黑体") are not installed on Linux; the font falls back to the
// installed CJK families, so the Chinese captions still show.
#include <QFont>
#include <QString>

QFont GdiFont(const QString& face, int pixelHeight, int weight = 400);
// The same face in points (the panels whose sizes are given in points).
QFont GdiPointFont(const QString& face, int points, int weight = 400);
