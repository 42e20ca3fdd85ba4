#include "shell/wizard/charge_edit.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QValidator>
#include <cmath>

#include "platform/c_numbers.h"

namespace {

// Keeps every accepted value finite and within float's reach.
constexpr double kLimit = 1.0e6;

// Plain decimal numbers in the C notation; a start of one ("", "-", "1.")
// may stand while typing, and a number beyond the limit may be shortened.
class ChargeValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        static const QRegularExpression shape(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*$"));
        if (!shape.match(input).hasMatch()) return Invalid;
        const auto value = platform::ParseStrictDouble(input.toStdString());
        return value && std::fabs(*value) <= kLimit ? Acceptable : Intermediate;
    }
};

// The shortest text of at least two decimals that stores the same charge,
// shown while an edit is open.
QString EditText(double percent) {
    const float stored = static_cast<float>(percent / 100);
    std::string text;
    for (int decimals = 2; decimals <= 12; ++decimals) {
        text = platform::CFormat("%.*f", decimals, percent);
        if (static_cast<float>(platform::TextToDouble(text) / 100) == stored) break;
    }
    return QString::fromStdString(text);
}

}  // namespace

ChargeEdit::ChargeEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new ChargeValidator(this));
    setFrame(false);
    connect(this, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(this, &QLineEdit::editingFinished, this, &ChargeEdit::TakeTypedValue);
}

void ChargeEdit::SetValue(double percent) {
    value_ = percent;
    typed_ = false;
    setText(hasFocus() ? EditText(value_) : QString::fromStdString(platform::CFormat("%.2f", value_)));
}

double ChargeEdit::Value() {
    TakeTypedValue();
    return value_;
}

void ChargeEdit::TakeTypedValue() {
    if (!typed_) return;
    // A text that is no accepted number leaves the value as it was.
    if (hasAcceptableInput()) value_ = *platform::ParseStrictDouble(text().toStdString());
}

void ChargeEdit::focusInEvent(QFocusEvent* event) {
    if (!typed_) setText(EditText(value_));
    QLineEdit::focusInEvent(event);
}

void ChargeEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason) return;
    TakeTypedValue();
    SetValue(value_);
}
