// The creature drip (GUNKDRIP): a one-pixel marker that counts the
// creatures walking past it and takes every n-th one a floor down: the
// creature sinks, drops 36 pixels and goes on in the drip's state.
#pragma once
#include <cstdint>
#include <string>

class MultiActor;
struct ScreenRecord;

// The element builder of GUNKDRIP. params: 0 = every how many passing
// creatures one is taken (0 and 1: each); 1 = the state the taken creature
// takes after its drop.
void BuildGunkDrip(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);

// The drip's creature action: counts a walker that passes its pixel (x - 1
// walking right, x - 5 walking left) and takes the n-th. Returns -1.
int32_t DripOntoGunk();

// The attempt reset: the count starts afresh.
void ResetGunkDrip(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params);

// The record check: p1 names a creature state.
std::string CheckGunkDripRecord(const int32_t* params, int32_t count);
