#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon, a slanted sheet of paper with lines of text: 32 x 32 pixels in 16 colours.
QPixmap programIconPixmap();
QIcon programIcon();
