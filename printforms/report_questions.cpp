#include "printforms/report_questions.h"

ReportQuestions& ReportDialogs() {
    static ReportQuestions questions;
    return questions;
}
