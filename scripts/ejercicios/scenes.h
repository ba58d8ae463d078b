#pragma once

// The picture of every catalogue exercise, by code: a scene drawn in scene coordinates (floor
// at figure::kFloor, about 240 by 180), later fitted into the picture.

#include "figure.h"

#include <map>
#include <string>

class QPainter;

namespace scenes {

using Scene = void (*)(QPainter &);
using Catalog = std::map<std::string, Scene>;

void addUpperBody(Catalog &c);   // chest, back, shoulders
void addArmsAndCore(Catalog &c); // biceps, triceps, abdominals
void addLowerBody(Catalog &c);   // legs, glutes, cardio

// Helpers shared by the scenes.
inline constexpr qreal kAnkle = figure::kFloor - 5; // an ankle whose foot rests on the floor

// Standing upright at x, arms hanging, feet under the hips.
figure::Body standing(qreal x, unsigned marks);
// On the back along a flat bench (pad from x 50 to 170, top at 118), head to the left.
figure::Body onFlatBench(unsigned marks);
// The direction the chest faces.
QPointF chestSide(const figure::Body &b);
// A back pad behind the trunk, from `below` under the hips to `beyond` past the shoulders.
void backrest(QPainter &p, const figure::Body &b, qreal beyond = 18, qreal below = 4);

} // namespace scenes
