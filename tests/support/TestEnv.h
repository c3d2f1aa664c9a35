#pragma once
// Shared set-up for the test programs.
