#include "platform/jet/types.h"

namespace jet {
namespace {

template <typename T>
const T* FindByName(const std::vector<T>& items, const QString& name) {
    for (const T& item : items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

const FieldDef* TableDef::field(const QString& name) const { return FindByName(fields, name); }
const IndexDef* TableDef::index(const QString& name) const { return FindByName(indexes, name); }

}  // namespace jet
