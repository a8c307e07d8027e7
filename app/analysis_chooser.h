#pragma once

// Gives the plan-menu analyses their choice of the menu type and registers their windows and
// commands.
void InstallPlanMenuAnalyses();
