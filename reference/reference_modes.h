#pragma once

// The modes of the reference and journal window, by the numbers the table registry gives them.
namespace ref_mode {
inline constexpr int DishCategories = 0;
inline constexpr int CulinaryKinds = 1;
inline constexpr int Dishes = 2;
inline constexpr int EaterTypes = 3;
inline constexpr int Recipes = 4;
inline constexpr int Outputs = 5;
inline constexpr int Meals = 7;
inline constexpr int Norms = 8;
inline constexpr int ProductGroups = 10;
inline constexpr int DayMenus = 11;
inline constexpr int Products = 12;
inline constexpr int Vitamins = 13;
inline constexpr int VitaminContents = 14;
inline constexpr int Replacements = 15;
inline constexpr int VitaminJournal = 16;
inline constexpr int Stock = 19;
inline constexpr int Expenses = 22;
inline constexpr int Receipts = 24;
inline constexpr int WriteOffs = 25;
inline constexpr int Orders = 28;
inline constexpr int Suppliers = 29;
inline constexpr int Units = 30;
inline constexpr int PlanDays = 31;
inline constexpr int TechCards = 32;
inline constexpr int MenuTypes = 35;
inline constexpr int Users = 36;
inline constexpr int Stores = 37;
inline constexpr int PhysiologicalNorms = 38;
inline constexpr int Currencies = 42;
inline constexpr int RecipeCollections = 43;
inline constexpr int Requirements = 44;
inline constexpr int OutputsCard = 51;
inline constexpr int CardEditor = 54;
inline constexpr int DishVolumes = 55;
inline constexpr int ProductEditor = 56;
inline constexpr int PlanCosts = 52;
inline constexpr int SeasonLosses = 57;
inline constexpr int EnergyDistribution = 59;
inline constexpr int FryingFats = 62;
inline constexpr int FryingEquipment = 63;
inline constexpr int Rooms = 64;
inline constexpr int RoomEquipment = 65;
inline constexpr int Equipment = 66;
inline constexpr int FryingFatUse = 68;
}  // namespace ref_mode

// Whether the window serves `mode`; the window factory makes no window for any other.
bool IsReferenceMode(int mode);
// Modes whose detail list shows the rows of the selected master row.
bool IsMasterDetailMode(int mode);
// Modes whose refresh fills the detail list for the selected master row (the norms list too).
bool FollowsMasterRow(int mode);
