#include "refedit/register_reference_editing.h"

#include "reference/reference_seams.h"
#include "refedit/frm_import.h"
#include "refedit/norms_deletion_command.h"
#include "refedit/row_deletion.h"

void RegisterReferenceEditing() {
    ReferenceSeams& seams = ReferenceWindowSeams();
    seams.DeleteRows = DeleteRows;
    seams.DeleteAllNormsOfEaterType = DeleteAllNormsOfEaterType;
    seams.ShowImportWindow = ShowImportWindow;
}
