#pragma once

// How far the translation of a table has come, as the status line shows it (TableDocument::counts).
struct TableCounts {
    int entries = 0;
    // Whether a reference is open; without one, translated, untranslated and missingFromReference are 0.
    bool withReference = false;
    // Entries that read otherwise than the reference's entry of the same index.
    int translated = 0;
    // Entries that read as the reference's entry of the same index.
    int untranslated = 0;
    // Entries past the reference's last one.
    int missingFromReference = 0;
    // Entries whose last commit's check found problems.
    int withProblems = 0;
    // Entries that differ from the file at the last load or save, or were added since.
    int changedSinceSave = 0;

    friend bool operator==(const TableCounts&, const TableCounts&) = default;
};
