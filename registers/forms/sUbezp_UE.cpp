/*
 * Searches foreign insurers by country, name and institution code, and keeps the picked row in one
 * process-wide record. Install fills the boxes from the form's arguments and searches at once;
 * Enter in a text box or the choice of a country searches again through RefreshData. SetResult
 * copies the current row into the record that ChosenEuInsurer returns.
 */
#include "sUbezp_UE.h"

#include "QelParamList.h"
#include "QelProgram.h"
#include "tSeekKodTeryt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

EuInsurerChoice& ChosenEuInsurer()
{
    // Built on the first call and handed out by reference, so callers share one record and see
    // each other's changes.
    static EuInsurerChoice choice;
    return choice;
}

TskUbezp_UE::TskUbezp_UE(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skUbezp_UE");
    setWindowTitle(QStringLiteral("Wybór ubezpieczyciela UE"));
    SeekEdit()->hide();
    ResultKeyField = "ID";

    auto* top = new QHBoxLayout;
    cbKraj = new QComboBox(Client());
    cbKraj->setObjectName("cbKraj");
    cbKraj->setEditable(true);
    edNazwa = new QLineEdit(Client());
    edNazwa->setObjectName("edNazwa");
    edNazwa->setPlaceholderText(QStringLiteral("Nazwa instytucji"));
    edKod = new QLineEdit(Client());
    edKod->setObjectName("edKod");
    edKod->setPlaceholderText(QStringLiteral("Kod instytucji"));
    top->addWidget(cbKraj);
    top->addWidget(edNazwa, 1);
    top->addWidget(edKod);
    ClientLayout()->insertLayout(0, top);

    // Runs from Qt signals, so a failed search is shown here; an exception must not leave a slot
    // and enter Qt's event loop.
    auto search = [this] {
        try {
            RefreshData();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    };
    connect(edNazwa, &QLineEdit::returnPressed, this, search);
    connect(edKod, &QLineEdit::returnPressed, this, search);
    connect(cbKraj, &QComboBox::activated, this, search);
}

TskUbezp_UE::~TskUbezp_UE() = default;

void TskUbezp_UE::Install()
{
    if (!Installed()) {
        TQelProgram* program = TQelProgram::Current();
        const TQelParamList* params = program ? &program->ProgramParams() : nullptr;
        dm_ = NewLookUpModule();
        cbKraj->clear();
        // The empty first entry lets the user search without a country. The entries after it are
        // the names of the section's items, not their values.
        cbKraj->addItem(QString());
        if (params) {
            if (const ParamSection* section = params->FindSection("DokUbezp_Panstwa"))
                for (int i = 0; i < section->Count(); ++i)
                    if (!section->Names(i).empty())
                        cbKraj->addItem(Q(section->Names(i)));
        }
    }
    // The arguments go into the boxes on each Install, while the module and the country list are
    // made only once. The box is editable, so a country missing from the list still appears as
    // text.
    cbKraj->setCurrentText(Q(ArgsAsString(0)));
    edNazwa->setText(Q(ArgsAsString(1)));
    edKod->setText(Q(ArgsAsString(2)));
    OpenData(false);
    TqelSeekForm::Install();
}

void TskUbezp_UE::OpenData(bool refresh)
{
    dm_->SearchEuInsurers(cbKraj->currentText().trimmed().toStdString(), edNazwa->text().trimmed().toStdString(),
                          edKod->text().trimmed().toStdString());
}

void TskUbezp_UE::SetResult()
{
    TQelClientDataSet& ds = dm_->Ubezp_UE;
    // With a closed or empty list the record keeps the earlier choice.
    if (!ds.Active() || ds.RecordCount() == 0)
        return;
    EuInsurerChoice& choice = ChosenEuInsurer();
    choice.Id = ds.FieldByName("ID").AsString();
    choice.KodInst = ds.FieldByName("KOD_INST").AsString();
    choice.Nazwa = ds.FieldByName("NAZWA").AsString();
    choice.Kraj = ds.FieldByName("KRAJ").AsString();
}

} // namespace qel
