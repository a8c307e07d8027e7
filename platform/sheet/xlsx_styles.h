#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/sheet/xlsx_xml.h"

namespace sheet {

class WorkbookData;

// The style of every cell format (xf) of an .xlsx package's styles part, as ids of `book`'s
// style table; none when the part is missing or malformed.
std::vector<std::uint32_t> ReadXlsxStyles(const xlsx_xml::Entries& entries, const QString& part,
                                          WorkbookData* book);

}  // namespace sheet
