// The document of the single-document program: it holds nothing; the
// shown stock lives in the data hub and the favourites in the database.
#pragma once

class CTarnwickDoc {
public:
    // A new document only runs the base preparation.
    bool OnNewDocument() { return true; }
};
