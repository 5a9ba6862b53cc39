// The code page of the program's text. Apart from the font, so that the
// backends can map typed characters back into it without the font.
#pragma once

// Unicode code point of a Windows-1252 byte (0 for the five unassigned codes).
char32_t Cp1252ToUnicode(unsigned char c);
