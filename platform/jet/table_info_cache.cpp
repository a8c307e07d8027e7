#include "platform/jet/table_info_cache.h"

namespace jet::detail {

void TableInfoCache::keepOnly(SchemaVersions versions) {
    if (versions != versions_) {
        clear();
        versions_ = versions;
    }
}

const std::optional<TableInfo>* TableInfoCache::find(const QString& name,
                                                     SchemaVersions versions) {
    keepOnly(versions);
    const auto found = tables_.constFind(name.toCaseFolded());
    return found == tables_.constEnd() ? nullptr : &found.value();
}

void TableInfoCache::insert(const QString& name, SchemaVersions versions,
                            std::optional<TableInfo> info) {
    keepOnly(versions);
    tables_.insert(name.toCaseFolded(), std::move(info));
}

const QStringList* TableInfoCache::names(SchemaVersions versions) const {
    return versions == versions_ && names_ ? &*names_ : nullptr;
}

void TableInfoCache::setNames(SchemaVersions versions, QStringList names) {
    keepOnly(versions);
    names_ = std::move(names);
}

const std::vector<CatalogueObject>* TableInfoCache::objects(SchemaVersions versions) const {
    return versions == versions_ && objects_ ? &*objects_ : nullptr;
}

void TableInfoCache::setObjects(SchemaVersions versions, std::vector<CatalogueObject> objects) {
    keepOnly(versions);
    objects_ = std::move(objects);
}

void TableInfoCache::forget(const QString& name) {
    tables_.remove(name.toCaseFolded());
    names_.reset();
}

void TableInfoCache::clear() {
    tables_.clear();
    names_.reset();
    objects_.reset();
    versions_ = SchemaVersions();
}

}  // namespace jet::detail
