#pragma once

#include <vector>

#include "platform/jet/types.h"

// A table's name and fields as constants, the form in which the definitions are written down.
struct TableFieldLayout {
    const char* name;
    int type;
    int size;
    int attributes;
};

struct TableLayout {
    const char* name;
    std::vector<TableFieldLayout> fields;

    std::vector<jet::FieldDef> Fields() const;
};
