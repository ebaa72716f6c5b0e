// Helpers shared by the files of the tile map base's members.
#pragma once

namespace {

constexpr int OBJECT = 1;
constexpr int TILEMAP = 3;

}  // namespace
