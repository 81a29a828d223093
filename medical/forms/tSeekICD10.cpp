/*
 * Loads the ICD-10 rows once, keeps them in memory and shows the ones that pass the filter as a
 * tree. Filtering yields shown_, a list of indexes into dane_, and Rows filled in the same order,
 * so a position in one is the same position in the other. A change of chapter or words rebuilds
 * both, while typing a code just moves the current item of the tree already built. The edits'
 * signals are ignored until UstawDane has set loaded_.
 */
#include "tSeekICD10.h"

#include "QelClientDataSet.h"
#include "QelSqlProvider.h"
#include "dSystem.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The program has no colour setting of its own for warnings yet.
const QColor kColorWarning(Qt::red);

// The query is a local that outlives the provider, so on both the normal and the failing path it
// is detached before FreeProvider. An exception from the reading goes on to the caller once the
// provider is given back.
std::vector<WierszICD10> LoadFromDatabase()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("look-up window opened before the system data module");
    TQelSqlProvider* provider = system->NewProvider();
    TQelClientDataSet query;
    query.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query.SetProvider(provider);
    std::vector<WierszICD10> out;
    try {
        out = WczytajICD10(query);
    } catch (...) {
        query.SetProvider(nullptr);
        system->FreeProvider(provider);
        throw;
    }
    query.SetProvider(nullptr);
    system->FreeProvider(provider);
    return out;
}

// Leaving the code edit clears it.
class ClearOnLeave : public QObject {
public:
    using QObject::QObject;
    // Returning false lets the edit handle the focus change itself. The clearing emits
    // textChanged, so Pozycjonuj runs on the emptied mask: it takes the warning colour off and
    // leaves the tree's current row where it was.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                edit->clear();
        return false;
    }
};

} // namespace

TtrSeekICD10::TtrSeekICD10(QWidget* parent) : TqelTreeSeekForm(parent)
{
    setObjectName("trSeekICD10");
    setWindowTitle(QStringLiteral("Wybór rozpoznania ICD-10"));

    auto* top = new QHBoxLayout;
    cbRozdzial = new QComboBox(Client());
    cbRozdzial->setObjectName("cbRozdzial");
    edKod = new QLineEdit(Client());
    edKod->setObjectName("edKod");
    // The first character is turned to upper case, then come up to two digits, the point and up to
    // three digits. No position is required, so a partly typed code still counts as acceptable
    // input; with a mask that demanded more, Enter would not emit returnPressed.
    edKod->setInputMask(QStringLiteral(">x<00.000;_"));
    edKod->setMaximumWidth(90);
    edKod->installEventFilter(new ClearOnLeave(edKod));
    edNazwa = new QLineEdit(Client());
    edNazwa->setObjectName("edNazwa");
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, Client());
        l->setBuddy(buddy);
        top->addWidget(l);
        top->addWidget(buddy, buddy == edNazwa ? 1 : 0);
    };
    label(QStringLiteral("&Rozdział"), cbRozdzial);
    label(QStringLiteral("&Kod"), edKod);
    label(QStringLiteral("&Nazwa"), edNazwa);
    ClientLayout()->insertLayout(0, top);

    connect(cbRozdzial, &QComboBox::currentIndexChanged, this, [this] {
        if (loaded_)
            Filtruj();
    });
    connect(edNazwa, &QLineEdit::textChanged, this, [this] {
        if (loaded_)
            Filtruj();
    });
    connect(edKod, &QLineEdit::textChanged, this, [this] {
        if (loaded_)
            Pozycjonuj();
    });
    // Enter in the code or name edit takes the row the tree stands on.
    connect(edKod, &QLineEdit::returnPressed, actPobierz, &QAction::trigger);
    connect(edNazwa, &QLineEdit::returnPressed, actPobierz, &QAction::trigger);
}

TtrSeekICD10::~TtrSeekICD10() = default;

// all_ becomes 0, 1, 2 and so on, one index for each row, and is the list Filtruj starts from
// every time. The normal text colours are read before the Filtruj below can turn an edit red,
// since Mark needs them to undo the warning.
void TtrSeekICD10::UstawDane(std::vector<WierszICD10> dane)
{
    dane_ = std::move(dane);
    all_.resize(dane_.size());
    std::iota(all_.begin(), all_.end(), std::size_t{0});
    loaded_ = true;
    nameColor_ = edNazwa->palette().color(QPalette::Text);
    codeColor_ = edKod->palette().color(QPalette::Text);
    FillChapters();
    Filtruj();
}

// Rows are read on the first opening and reused on later ones. If LoadFromDatabase throws, loaded_
// stays false, so the next Install tries again, and the wait cursor is taken off before the
// exception goes on.
void TtrSeekICD10::Install()
{
    if (!loaded_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            UstawDane(LoadFromDatabase());
        } catch (...) {
            QGuiApplication::restoreOverrideCursor();
            throw;
        }
        QGuiApplication::restoreOverrideCursor();
    }
    TqelTreeSeekForm::Install();
    // Opened again with the words of the last search, those words take the
    // focus (selected when the window shows, so typing replaces them).
    if (edNazwa->text().isEmpty())
        edKod->setFocus();
    else
        edNazwa->setFocus();
}

void TtrSeekICD10::FillChapters()
{
    cbRozdzial->blockSignals(true);
    cbRozdzial->clear();
    cbRozdzial->addItem(QString(), QString());
    std::string last;
    for (const WierszICD10& w : dane_) {
        if (w.Rozdzial.empty() || w.Rozdzial == last)
            continue;
        last = w.Rozdzial;
        cbRozdzial->addItem(Q(w.Rozdzial + " " + w.Etykieta), Q(w.Rozdzial));
    }
    cbRozdzial->setCurrentIndex(0);
    cbRozdzial->blockSignals(false);
}

void TtrSeekICD10::Mark(QLineEdit* edit, bool warning, const QColor& normal)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, warning ? kColorWarning : normal);
    edit->setPalette(palette);
}

void TtrSeekICD10::Filtruj()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string rozdzial = cbRozdzial->currentData().toString().toStdString();
    const std::string slowa = edNazwa->text().toStdString();
    // The filter starts from all_ and not from the last result, so removing a word or the chapter
    // brings rows back.
    shown_ = FiltrujICD10(dane_, all_, rozdzial, slowa);
    Rows.clear();
    Rows.reserve(shown_.size());
    for (std::size_t i : shown_) {
        const WierszICD10& w = dane_[i];
        Rows.push_back(TreeSeekRow{w.Grupa, w.Kod, {}, w.Grupa, w.Kod + " " + w.Etykieta, {}, w.Kod, w.Etykieta});
    }
    UtworzDrzewo(true, true, true);
    // The words turn red when they are not blank and no row is left; spaces alone do not count as
    // a search.
    Mark(edNazwa, !edNazwa->text().trimmed().isEmpty() && shown_.empty(), nameColor_);
    QGuiApplication::restoreOverrideCursor();
}

void TtrSeekICD10::Pozycjonuj()
{
    std::string typed = edKod->text().toStdString();
    // The mask's blanks and separator are not typed text.
    std::string clean;
    for (char c : typed)
        if (c != ' ' && c != '_')
            clean += c;
    // An empty masked edit still returns the point of its mask, so a lone point is treated as
    // nothing typed.
    if (clean.empty() || clean == ".") {
        Mark(edKod, false, codeColor_);
        return;
    }
    // The search runs over shown_, so a code hidden by the chapter or the words counts as not
    // found: the edit turns red and the current row stays.
    const long found = PierwszyKodICD10(dane_, shown_, clean);
    Mark(edKod, found < 0, codeColor_);
    if (found < 0)
        return;
    // The row's place among the rows shown is its index in Rows.
    const auto it = std::find(shown_.begin(), shown_.end(), static_cast<std::size_t>(found));
    // found is an index into dane_, while the tree items carry the index in Rows. With shown_
    // holding 4, 7, 9 and found being 7, rowIndex is 1.
    const int rowIndex = static_cast<int>(it - shown_.begin());
    QTreeWidgetItemIterator item(Tree());
    // Items with children are groups and are passed over. An item without a number in its data
    // reads as 0 and would otherwise match the first row.
    for (; *item; ++item)
        if ((*item)->data(0, Qt::UserRole).toInt() == rowIndex && (*item)->childCount() == 0) {
            Tree()->setCurrentItem(*item);
            Tree()->scrollToItem(*item);
            break;
        }
}

} // namespace qel
