#pragma once

#include <vector>

#include "platform/jet/types.h"

// A table's name and fields as constants, the form in which the definitions are written down.
struct FieldLayout {
    const char* name;
    int type;
    int size;
    int attributes;
};

struct TableLayout {
    const char* name;
    std::vector<FieldLayout> fields;

    std::vector<jet::FieldDef> Fields() const;
};
