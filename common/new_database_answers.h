#pragma once

// The answers of the new-database questionnaire, which the fill of the new file follows. The
// questionnaire returns them and the new-database routine hands them on to each step of the
// fill; nothing keeps them once the file is made.
struct NewDatabaseAnswers {
    // Edition of the sanitary norms, as INF.NewSanpin stores it.
    int normsEdition;
    // Meal-scheme code 0..10 (the children's stay and meals), the index into NormPercents.
    int mealScheme;
    // The main collection's ready plan menus are imported.
    bool fillPlanMenu;
};
