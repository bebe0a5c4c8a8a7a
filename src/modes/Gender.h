#pragma once
// Gender of a passenger look (descriptive: no rule reads it).

enum class Gender : int { Male = 0, Female = 1 };
