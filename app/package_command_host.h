#pragma once

#include "packages/package_commands.h"

// The shell's side of the reference-package commands: archive copies in "Архив", modal windows
// and the file dialog of the ideal-menu archive.
packages::PackageCommandHost ShellPackageCommandHost();
