// The 32 directions a burst star can leave in, clockwise on the screen from
// straight up: x = sin(2 pi k / 32), y = -cos(2 pi k / 32), each rounded to six
// decimal places. Kept as literals so that every build flies the same paths.
#pragma once

#include <array>

inline constexpr int kDirections = 32;

inline constexpr std::array<double, kDirections> kSinTable = {
    0.0,       0.19509,   0.382683,  0.55557,   0.707107,  0.83147,   0.92388,   0.980785,
    1.0,       0.980785,  0.92388,   0.83147,   0.707107,  0.55557,   0.382683,  0.19509,
    0.0,       -0.19509,  -0.382683, -0.55557,  -0.707107, -0.83147,  -0.92388,  -0.980785,
    -1.0,      -0.980785, -0.92388,  -0.83147,  -0.707107, -0.55557,  -0.382683, -0.19509,
};

inline constexpr std::array<double, kDirections> kNegCosTable = {
    -1.0,      -0.980785, -0.92388,  -0.83147,  -0.707107, -0.55557,  -0.382683, -0.19509,
    0.0,       0.19509,   0.382683,  0.55557,   0.707107,  0.83147,   0.92388,   0.980785,
    1.0,       0.980785,  0.92388,   0.83147,   0.707107,  0.55557,   0.382683,  0.19509,
    0.0,       -0.19509,  -0.382683, -0.55557,  -0.707107, -0.83147,  -0.92388,  -0.980785,
};
