/*
 * Offers territorial codes as a tree and a list, narrowed by voivodeship and name. The first
 * Install loads all rows into dane_; from then on ApplyFilter works on that copy, collects the
 * passing rows in shown_, hands them to the base form as Rows and has the tree rebuilt.
 * NewLookUpModule also serves the insurer look-up, and it needs the system data module to exist
 * first.
 */
#include "tSeekKodTeryt.h"

#include "QelProgram.h"
#include "dSystem.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Gives null when no program object exists, so users of the result have to allow for that.
const TQelParamList* CurrentParams()
{
    TQelProgram* program = TQelProgram::Current();
    return program ? &program->ProgramParams() : nullptr;
}

// The program has no colour setting of its own for warnings yet.
const QColor kColorWarning(Qt::red);

} // namespace

std::unique_ptr<TdmKodyTerytorialne> NewLookUpModule()
{
    TdmSystem* system = dmSystem();
    // The module is built on a reference to the system data, so a null pointer has to be stopped
    // before it is dereferenced.
    if (!system)
        throw std::logic_error("look-up window opened before the system data module");
    return std::make_unique<TdmKodyTerytorialne>(*system, CurrentParams());
}

TtrSeekKodTeryt::TtrSeekKodTeryt(QWidget* parent) : TqelTreeSeekForm(parent)
{
    setObjectName("trSeekKodTeryt");
    setWindowTitle(QStringLiteral("Wybór kodu terytorialnego"));

    auto* top = new QHBoxLayout;
    cbWojewodztwo = new QComboBox(Client());
    cbWojewodztwo->setObjectName("cbWojewodztwo");
    edNazwa = new QLineEdit(Client());
    edNazwa->setObjectName("edNazwa");
    top->addWidget(cbWojewodztwo);
    top->addWidget(edNazwa, 1);
    ClientLayout()->insertLayout(0, top);

    // The list page: the code, the county and the place.
    List()->setHorizontalHeaderLabels(
        {QStringLiteral("Kod"), QStringLiteral("Powiat"), QStringLiteral("Miejscowość"), QString()});
    List()->setColumnHidden(3, true);

    // Changes made before the form is installed are ignored; Install filters once itself at its
    // end.
    connect(cbWojewodztwo, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed())
            ApplyFilter();
    });
    connect(edNazwa, &QLineEdit::textChanged, this, [this] {
        if (Installed())
            ApplyFilter();
    });
}

TtrSeekKodTeryt::~TtrSeekKodTeryt() = default;

std::string TtrSeekKodTeryt::Wojewodztwo() const
{
    return cbWojewodztwo->currentData().toString().toStdString();
}

void TtrSeekKodTeryt::Install()
{
    if (!Installed()) {
        // Qt stacks override cursors, so each set needs exactly one restore. Both the normal and
        // the failing path do it, or the wait cursor would stay on for the whole application.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            const TQelParamList* params = CurrentParams();
            dm_ = NewLookUpModule();
            dane_ = dm_->TerritorialTree();
            // Taken before the first ApplyFilter, which may turn the text to the warning colour.
            nameColor_ = edNazwa->palette().color(QPalette::Text);
            cbWojewodztwo->blockSignals(true);
            cbWojewodztwo->clear();
            cbWojewodztwo->addItem(QString(), QString());
            for (const auto& [code, name] : Voivodeships(params))
                cbWojewodztwo->addItem(Q(name), Q(code));
            std::string chosen;
            if (TQelProgram* program = TQelProgram::Current())
                chosen = program->ProgramVariables().ReadAsString("Domyslne", "Wojewodztwo");
            // A default code that is not among the voivodeships gives -1, and the blank first
            // entry is used, whose code is empty.
            const int index = cbWojewodztwo->findData(Q(chosen));
            cbWojewodztwo->setCurrentIndex(index < 0 ? 0 : index);
            cbWojewodztwo->blockSignals(false);
        } catch (...) {
            QGuiApplication::restoreOverrideCursor();
            throw;
        }
        QGuiApplication::restoreOverrideCursor();
    }
    TqelTreeSeekForm::Install();
    ApplyFilter();
}

void TtrSeekKodTeryt::ApplyFilter()
{
    const std::string woj = Wojewodztwo();
    const std::string name = edNazwa->text().toStdString();
    // Starts again from the full dane_ each time, so shortening the name brings back rows that an
    // earlier filter left out.
    shown_.clear();
    for (const TerritorialTreeRow& row : dane_)
        if (TerritorialRowPasses(row, woj, name))
            shown_.push_back(row);

    Rows.clear();
    // The values go in by position and must follow the field order of TreeSeekRow. The two empty
    // braces leave the third key and the third name blank.
    for (const TerritorialTreeRow& row : shown_)
        Rows.push_back(TreeSeekRow{row.Key1, row.Key2, {}, row.Name1, row.Name2, {}, row.Result, row.Opis});
    UtworzDrzewo(true, true, false);

    QPalette palette = edNazwa->palette();
    // Only a typed name can cause the warning; if the voivodeship alone leaves no rows, the colour
    // stays normal.
    const bool nothing = !edNazwa->text().trimmed().isEmpty() && shown_.empty();
    palette.setColor(QPalette::Text, nothing ? kColorWarning : nameColor_);
    edNazwa->setPalette(palette);
}

std::string TtrSeekKodTeryt::OpisWiersza(const TreeSeekRow& row) const
{
    // A row with Opis "Abc" and Result "0123" reads "Abc  0123", with two spaces between them.
    return row.Opis + "  " + row.Result;
}

} // namespace qel
