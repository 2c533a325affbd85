#pragma once

#include "transfer/document_format.h"

#include <QString>

#include <utility>

namespace tablornis {

// The options panel as the conversion reads it, afresh for every sheet.
struct ConversionOptions {
    bool option1 = true;  // "Keep Cell Format"
    bool option2 = false; // "Remove Cell Format"
    bool option3 = false; // "Paste As Picture"
    bool option4 = true;  // "Save results to this folder:"
    bool option5 = false; // "Save results in folder of original file"
    QString text1;        // the output folder as typed
    DocumentFormat to = DocumentFormat::Odt; // "Save as"
};

class OptionsSource {
public:
    virtual ~OptionsSource() = default;
    virtual ConversionOptions options() const = 0;
};

// Options chosen once for a whole run, as on a command line.
class FixedOptions : public OptionsSource {
public:
    explicit FixedOptions(ConversionOptions value = {}) : value(std::move(value)) {}
    ConversionOptions options() const override { return value; }
    ConversionOptions value;
};

} // namespace tablornis
