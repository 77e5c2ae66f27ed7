#pragma once
#include <cstdint>
#include <vector>

// The CMYK profile a JPEG without its own is read through: a coated press built with Little
// CMS from typical process inks on white paper (cyan L*a*b* 55/-37/-50, magenta 48/74/-3,
// yellow 89/-5/93, black 16/0/0, paper 95/0/-2), each ink's share multiplied into the
// paper's reflectance, with 15 % dot gain at mid tones. Built once.
const std::vector<uint8_t>& DefaultCmykProfile();
