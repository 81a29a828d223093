#pragma once
// "Podpis elektroniczny historii choroby": the doctor signs the visit's
// medical history document (built by the visit controller into its field
// HistoriaChorobyXML) plainly or with a qualified signature, with or without
// a time stamp; the earlier signatures of the visit are listed beside it.
#include "QelForms.h"

#include <memory>
#include <string>

class QLabel;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace qel {

class TdmHistoriaXML;
class TrmkXML;
class PodpisHistoriiChoroby;

class TdlgPodpisHistoriiChoroby : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPodpisHistoriiChoroby(QWidget* parent = nullptr);
    ~TdlgPodpisHistoriiChoroby() override;
    // Arguments: 0 header type ("A", "I", "S"), 1 group, 2 subgroup, 3 key of
    // the signed part (0: the whole history), 4 title of the document, 5 may
    // sign, 6 qualified signature only.
    void Install() override;

    QTabWidget* pcStrony;
    TrmkXML* xmlBiezacy;
    QTableWidget* grdPodpisy;
    TrmkXML* xmlWczesniejszy;
    QRadioButton* rbZwykly;
    QRadioButton* rbKwalifikowany;
    QRadioButton* rbZCzasem;
    TdmHistoriaXML& dmHistoriaXML() { return *dm_; }

    // The kind chosen last in this program run (0 plain, 1 qualified, 2 with
    // a time stamp; -1 none yet).
    static int OstatniRodzajPodpisu();
    static void UstawOstatniRodzajPodpisu(int rodzaj);

private:
    void Podpisz();
    void PokazPodpisy();
    void PokazWczesniejszy(int row);
    int RodzajPodpisu() const;

    std::unique_ptr<TdmHistoriaXML> dm_;
    std::unique_ptr<PodpisHistoriiChoroby> podpis_;
    std::string typ_;
    std::string grupa_;
    std::string podgrupa_;
    std::int64_t kluczDanych_ = 0;
    std::int64_t pacjent_ = 0;
    std::int64_t pobyt_ = 0;
    std::int64_t wizyta_ = 0;
    bool mozePodpisac_ = false;
};

} // namespace qel
