#pragma once

class TVariable;

// The term constructions of the decision models, placed by one centre parameter (in percent
// of the variable's range).

// "Low", "Medium" and "High": Low falls from 1 at the range's start to 0 at the centre, Medium
// peaks at the centre, High rises from 0 at the centre to 1 at the range's end.
void AddThreeTerms(TVariable& variable, int centre);

// "VeryLow", "Low", "Medium", "High" and "VeryHigh" on breakpoints whose widths form a
// geometric series with ratio centre / (100 - centre), so the terms narrow towards the top for
// centres above 50.
void AddFiveTerms(TVariable& variable, int centre);
