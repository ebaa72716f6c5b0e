#include "PixDrawBaseItem.h"

int PixDrawBaseItem::drawCalls = 0;
