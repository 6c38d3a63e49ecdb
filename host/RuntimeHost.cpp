#include "host/RuntimeHost.h"

#include "host/Execute.h"
#include "host/ProgramLocation.h"
#include "host/Runtime.h"
#include "host/RuntimeModule.h"
#include "platform/AppWindow.h"

namespace vexil {
namespace {

class TableRegistrar final : public Registrar {
public:
    TableRegistrar(std::vector<Registration>& table, std::unordered_map<const char*, size_t>& byText)
        : table_(table), byText_(byText) {}
    void setGroup(const char* group) { group_ = group; }

protected:
    void add(const Registration& registration) override {
        if (registration.kind != SymbolKind::Data)
            noteCommandStub(registration.address, parseSignature(registration.text).name);
        auto [it, inserted] = byText_.try_emplace(registration.text, table_.size());
        if (inserted)
            table_.push_back(registration);
        else
            table_[it->second] = registration;
    }
    guest::GuestAddr stubFor(const guest::HostFunction& function) override { return runtime::cpu().stubFor(function); }
    const char* group() const override { return group_; }

private:
    std::vector<Registration>& table_;
    std::unordered_map<const char*, size_t>& byText_;
    const char* group_ = "runtime";
};

}  // namespace

int32_t RuntimeHost::version() { return kRuntimeVersion; }

void RuntimeHost::registerAll() {
    TableRegistrar registrar(table_, byText_);
    registrar.setGroup("runtime");
    linkRuntimeCommands(registrar);
    for (RuntimeModule* module : runtimeModules()) {
        registrar.setGroup(module->name());
        module->link(registrar);
    }
}

const std::vector<Registration>& RuntimeHost::registrations() {
    if (table_.empty()) registerAll();
    return table_;
}

const char* RuntimeHost::nextSymbol() {
    if (table_.empty()) {
        registerAll();
        cursor_ = 0;
    }
    if (cursor_ < table_.size()) return table_[cursor_++].text;
    // The walk is over, so symbolValue returns -1 from here on; addresses must be fetched before
    // the null is reached.
    table_.clear();
    byText_.clear();
    cursor_ = 0;
    return nullptr;
}

int32_t RuntimeHost::symbolValue(const char* text) {
    // Does not register anything itself, so the table must already be filled.
    auto it = byText_.find(text);
    return it == byText_.end() ? -1 : int32_t(table_[it->second].address);
}

void RuntimeHost::startup(void* instance) { instance_ = instance; }

void RuntimeHost::shutdown() {
    table_.clear();
    byText_.clear();
    cursor_ = 0;
}

void RuntimeHost::asyncStop() { AppWindow::postRequest(AppRequest::Stop); }
void RuntimeHost::asyncRun() { AppWindow::postRequest(AppRequest::Resume); }
// Each request also interrupts program code, which reaches one that never calls the runtime.
void RuntimeHost::asyncEnd() { AppWindow::postRequest(AppRequest::End); }

void RuntimeHost::checkMem(std::string&) {}

void RuntimeHost::execute(guest::GuestAddr entry, std::string_view argumentText, Debugger* debugger) {
    lastEnd_ = vexil::execute(entry, argumentText, debugger);
}

RuntimeHost& runtimeGetRuntime() {
    static RuntimeHost host;
    return host;
}

}  // namespace vexil
