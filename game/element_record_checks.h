// What an object record's parameter words must hold for its element to be
// built and played as the record says: one check per type id, registered by
// the element's module beside its builder. The loader refuses a screen with
// a record that fails its check (as damaged data); the data tools name the
// record and the reason. A type without a check takes any words.
#pragma once
#include <cstdint>
#include <string>

// Empty when the words are usable, else why they are not (one line).
using ElementRecordCheck = std::string (*)(const int32_t* params, int32_t count);

// Registers the check of a type id (1..63); returns the one it replaces, or
// null for an id outside the table.
ElementRecordCheck SetElementRecordCheck(int32_t typeId, ElementRecordCheck check);

// The registered check's verdict on the words; empty when there is none.
// `params` holds `count` words (the row's parameter-word count).
std::string CheckElementRecord(int32_t typeId, const int32_t* params, int32_t count);
