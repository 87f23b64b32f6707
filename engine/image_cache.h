// The picture cache: pictures of the picture archive, loaded whole (7-byte
// header, then one byte per pixel) on first use and kept until emptied.
#pragma once
#include <cstdint>

constexpr int32_t kImageCacheSize = 2000;

// Entry n: null, or the whole item of picture n as read from the archive.
extern uint8_t* ImageCache[kImageCacheSize];
// The byte length of each cached entry.
extern int32_t ImageCacheLength[kImageCacheSize];

// Makes entry n hold picture n (reads nothing when it is cached already).
// A picture that memory cannot hold shows the allocation alerts, empties
// the cache and ends the program with exit code 255.
void LoadImage(int32_t n);
// Frees every cached picture.
void FreeImages();
// Frees one cached picture; the next LoadImage of n reads it again.
void ReleaseImage(int32_t n);
// 0 when the pointer is set; otherwise shows the allocation alert and returns 1.
int32_t CheckAllocation(const void* pointer, const char* text, int32_t mode);
