/*
 * Keeps the eight painters in creation order, which is also the painting order, and decides which
 * of them are visible by pane kind. SelectIndicator hides every painter that shares the chosen
 * one's kind before showing or toggling it, so at most one per kind stays visible. All lookups
 * match GetName against the given name.
 */
#include "shell/panes/indicator_pane.h"

#include "shell/panes/indicator_painters.h"
#include "shell/panes/opeartor_painter.h"

CIndicatorPane::CIndicatorPane() {
    painters_.push_back(std::make_unique<CVolDataPainter>());
    painters_.push_back(std::make_unique<CKdjDataPainter>());
    painters_.push_back(std::make_unique<CMacdDataPainter>());
    painters_.push_back(std::make_unique<CMaDataPainter>());
    painters_.push_back(std::make_unique<CCciDataPainter>());
    painters_.push_back(std::make_unique<CRsiDataPainter>());
    painters_.push_back(std::make_unique<CBollDataPainter>());
    painters_.push_back(std::make_unique<COpeartorPainter>());
}

CIndicatorPane::~CIndicatorPane() = default;

// Every painter is scanned, so a duplicated name resolves to the later painter; the result is
// nullptr when no name matches.
CIndicatorDataPainter* CIndicatorPane::Find(const std::string& name) const {
    CIndicatorDataPainter* found = nullptr;
    for (const auto& p : painters_)
        if (p->GetName() == name) found = p.get();  // the last one of that name
    return found;
}

void CIndicatorPane::Draw(ChartGraphics& graphics) {
    for (const auto& p : painters_)
        if (p->IsVisible()) p->Paint(&graphics);
}

void CIndicatorPane::SelectIndicator(const std::string& name) {
    CIndicatorDataPainter* chosen = Find(name);
    if (!chosen) return;
    // The old visibility must be read before the loop below clears it, because the toggle depends
    // on it.
    const bool wasShown = chosen->IsVisible() != 0;
    const int kind = chosen->GetPaneKind();
    for (const auto& p : painters_)
        if (p->GetPaneKind() == kind) p->SetVisible(0);
    // Selecting a shown sub-chart indicator keeps it shown, while selecting a shown main-chart one
    // leaves none of that kind visible.
    if (kind == kSubChartPane)
        chosen->SetVisible(1);
    else
        chosen->SetVisible(wasShown ? 0 : 1);
}

void CIndicatorPane::HideIndicator(const std::string& name) {
    if (CIndicatorDataPainter* p = Find(name)) p->SetVisible(0);
}

bool CIndicatorPane::IsIndicatorShown(const std::string& name) const {
    const CIndicatorDataPainter* p = Find(name);
    return p && p->IsVisible() != 0;
}
