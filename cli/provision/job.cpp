/*
 * Takes one repeater through provisioning on one port: open, identify, flash, write settings,
 * check the firmware, read the settings back. The stages run in that order and the first failure
 * ends the job, with its kind, exit status and reason in the PortRecord that Run returns. Flashing
 * and the two settings stages pass at once when the plan has nothing for them. Stages after Open
 * look for a stop request before they start their exchange, and the update sequence watches the
 * same flag while it runs. StopSignal holds the reason for the stop under a lock.
 */
#include "cli/provision/job.h"

#include <chrono>

#include "cli/device_port.h"
#include "cli/flash_failure.h"
#include "cli/words.h"
#include "link/frame.h"
#include "link/identification.h"
#include "link/serial_port.h"
#include "link/status_reply.h"
#include "update/update_sequence.h"
#include "update/update_step_words.h"

namespace orvalenctl {

namespace {

using Clock = std::chrono::steady_clock;

// "the settings write: no answer".
std::string ExchangeProblem(CommandResult result, const std::string& what)
{
    return what + ": " + ExchangePhrase(result);
}

// Any firmware kind other than the application is worded as "boot".
std::string IdentityText(const DeviceIdentity& identity)
{
    return VersionText(identity.firmwareKind == kFirmwareApplication, identity.versionMajor, identity.versionMinor);
}

// The update sequence's view: its step texts and the flash percentage.
class FlashActivity : public IUpdateProgress {
public:
    explicit FlashActivity(IPortActivity& activity) : activity_(activity) {}

    void ResetProgress(uint32_t upper) override { range_ = upper; }
    void BeginStep(UpdateStep step) override { activity_.Step(StepText(kUpdateTextsEnglish, step)); }
    void ReportFlashProgress(uint32_t position) override { activity_.Percent(FlashPercent(position, range_)); }
    // The job tells the end itself, with the reason.
    void FinishProgress(UpdateEnd, UpdateStep) override {}

private:
    IPortActivity& activity_;
    // Starts at 1, so that a position reported before ResetProgress is not measured against a
    // range of zero.
    uint32_t range_ = 1;
};

// Keeps references to the plan, the activity and the stop signal, so all three must outlive Run.
class ProvisionJob {
public:
    ProvisionJob(const std::string& path, const ProvisionPlan& plan, IPortActivity& activity, const StopSignal& stop)
        : plan_(plan), activity_(activity), stop_(stop)
    {
        record_.port = path;
    }

    PortRecord Run();

private:
    // Each is one stage; false ends the job with the record saying why.
    bool Open();
    bool IdentifyFirst();
    bool Flash();
    bool WriteSettingsBlock();
    bool CheckFirmware();
    bool CheckSettings();

    bool Fail(ErrorKind kind, std::string reason);
    bool FailExchange(CommandResult result, const std::string& what);
    // True when the user asked to stop; the record then says so.
    bool Stopped();

    const ProvisionPlan& plan_;
    IPortActivity& activity_;
    const StopSignal& stop_;
    CSerialPort port_;
    // Declared after port_ and therefore destroyed before it, because the tracing holds a
    // reference to the port. Empty until the port is open.
    std::optional<PortTracing> tracing_;
    PortRecord record_;
    std::string step_; // the step under way or last done
};

PortRecord ProvisionJob::Run()
{
    const Clock::time_point started = Clock::now();
    record_.adapter = DescribeSerialPort(record_.port);
    // Stays Unverified when the job ends before the read-back gives a verdict, even if the
    // settings were already written.
    if (plan_.settings)
        record_.settings = SettingsCheck::Unverified;
    // Each stage runs only when every one before it succeeded.
    [[maybe_unused]] const bool done =
        Open() && IdentifyFirst() && Flash() && WriteSettingsBlock() && CheckFirmware() && CheckSettings();
    // Reached after a failed stage as well, so the port is released and the times are filled in
    // for failures too.
    port_.ClosePort();
    record_.elapsed = Clock::now() - started;
    record_.finished = std::chrono::system_clock::now();
    return record_;
}

// Returns false so that a stage can record its failure and end the job in one statement.
bool ProvisionJob::Fail(ErrorKind kind, std::string reason)
{
    record_.kind = kind;
    record_.exitCode = ExitStatusOfKind(kind);
    record_.reason = std::move(reason);
    return false;
}

bool ProvisionJob::FailExchange(CommandResult result, const std::string& what)
{
    return Fail(ErrorKindOf(result), ExchangeProblem(result, what));
}

// Stages call this before they set step_, so the reason names the stage before: a stop seen at the
// start of IdentifyFirst reads "after: Opening the port".
bool ProvisionJob::Stopped()
{
    if (!stop_.Requested())
        return false;
    Fail(stop_.Kind(), "stopped " + stop_.Cause() + " after: " + step_);
    return true;
}

bool ProvisionJob::Open()
{
    activity_.Step(step_ = "Opening the port");
    if (port_.OpenPort(record_.port, kLinkBitRate)) {
        tracing_.emplace(plan_.trace, port_, record_.port);
        return true;
    }
    return Fail(ErrorKind::Port, PortOpenPhrase(port_.LastOpenInfo()));
}

bool ProvisionJob::IdentifyFirst()
{
    if (Stopped())
        return false;
    activity_.Step(step_ = "Identifying the repeater");
    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port_, identity);
    // Boot firmware is accepted here because the flash stage can still bring the application back.
    // CheckFirmware is the one that insists on a running application.
    switch (ClassifyIdentity(result, identity)) {
    case IdentityOutcome::Application:
    case IdentityOutcome::Boot:
        record_.versionBefore = IdentityText(identity);
        return true;
    case IdentityOutcome::OtherProduct:
        // The identity codes are quoted only from a sound answer; otherwise the failed exchange is
        // the reason reported.
        if (result == CommandResult::Ok)
            return Fail(ErrorKind::NotThisProduct,
                        "the device is not an Orvalen repeater (" + IdentityCodes(identity) + ")");
        break;
    case IdentityOutcome::NoAnswer:
        break;
    }
    return FailExchange(result, "the identification");
}

bool ProvisionJob::Flash()
{
    // An empty image means the plan leaves the firmware alone.
    if (plan_.image.empty())
        return true;
    if (Stopped())
        return false;
    // Not announced through activity_ here: the update sequence announces its own, finer steps
    // through the view.
    step_ = "Updating the firmware";
    FlashActivity view(activity_);
    UpdateOptions options;
    options.stopRequested = &stop_.Flag();
    UpdateOutcome outcome;
    if (RunUpdateSequence(port_, plan_.image, view, outcome, options) == kUpdateSucceeded) {
        // Kept if the final identification fails; otherwise CheckFirmware replaces it with what
        // the device then reports.
        record_.versionAfter = VersionText(true, outcome.versionMajor, outcome.versionMinor);
        return true;
    }
    // Singled out before the flash failures, so that a requested stop carries the stop's own kind
    // and cause.
    if (outcome.end == UpdateEnd::Stopped)
        return Fail(stop_.Kind(), "stopped " + stop_.Cause() +
                                      " during the firmware update; the repeater may wait in its boot firmware for "
                                      "the update to be run again");
    const FlashFailure failure = DescribeFlashFailure(outcome, record_.port);
    return Fail(failure.kind, failure.text);
}

bool ProvisionJob::WriteSettingsBlock()
{
    if (!plan_.settings)
        return true;
    if (Stopped())
        return false;
    activity_.Step(step_ = "Writing the settings");
    uint8_t status = 0xFF;
    const CommandResult result = WriteSettings(port_, *plan_.settings, status);
    // The remaining replies are listed without a default, so a compiler can warn here when
    // StatusReply gains a value.
    switch (JudgeStatusReply(result, status)) {
    case StatusReply::Done:
        return true;
    case StatusReply::Refused:
        return Fail(ErrorKind::Refused,
                    "the repeater refused the settings (status byte " + std::to_string(status) + ")");
    case StatusReply::NoAnswer:
    case StatusReply::BadAnswer:
    case StatusReply::BadHeader:
    case StatusReply::PortLost:
        break;
    }
    return FailExchange(result, "the settings write");
}

// Runs for every plan that gets this far, even one without an image, and after the settings write,
// so it shows the state the repeater is left in.
bool ProvisionJob::CheckFirmware()
{
    if (Stopped())
        return false;
    activity_.Step(step_ = "Checking the firmware");
    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port_, identity);
    const IdentityOutcome outcome = ClassifyIdentity(result, identity);
    if (result != CommandResult::Ok)
        return FailExchange(result, "the final identification");
    if (outcome == IdentityOutcome::OtherProduct)
        return Fail(ErrorKind::NotThisProduct,
                    "the device no longer answers as an Orvalen repeater (" + IdentityCodes(identity) + ")");
    // Recorded before the checks below, so a record that fails them still tells which firmware
    // answered.
    record_.versionAfter = IdentityText(identity);
    if (outcome != IdentityOutcome::Application)
        return Fail(ErrorKind::Refused, "the application firmware does not run (" + record_.versionAfter + " answers)");
    const std::optional<FirmwareVersion>& expected = plan_.expectedVersion;
    // Both numbers must match: with 2.5 expected, a device at 2.4 fails with "reports V2.4, not
    // the expected V2.5". Without an expected version any application passes.
    if (expected && (identity.versionMajor != expected->major || identity.versionMinor != expected->minor))
        return Fail(ErrorKind::Refused, "the application reports V" + std::to_string(identity.versionMajor) + "." +
                                            std::to_string(identity.versionMinor) + ", not the expected V" +
                                            std::to_string(expected->major) + "." + std::to_string(expected->minor));
    return true;
}

bool ProvisionJob::CheckSettings()
{
    if (!plan_.settings)
        return true;
    if (Stopped())
        return false;
    activity_.Step(step_ = "Reading the settings back");
    SettingsBlock read{};
    const CommandResult result = ReadSettings(port_, read);
    if (result != CommandResult::Ok)
        return FailExchange(result, "the settings read-back");
    const SettingsBlock& written = *plan_.settings;
    // Stops at the first difference and counts from zero: if bytes 0 to 2 agree and the next does
    // not, the reason says "from byte 3".
    for (size_t at = 0; at < written.size(); ++at) {
        if (read[at] != written[at]) {
            record_.settings = SettingsCheck::Differs;
            return Fail(ErrorKind::Refused, "the settings read back differ from those written (from byte " +
                                                std::to_string(at) + " of " + std::to_string(written.size()) + ")");
        }
    }
    record_.settings = SettingsCheck::Verified;
    return true;
}

} // namespace

// The first cause wins and later calls change nothing, so ports stopped by one signal do not give
// different reasons.
void StopSignal::NameCause(ErrorKind kind, const std::string& cause)
{
    const std::lock_guard lock(mutex_);
    if (named_)
        return;
    named_ = true;
    kind_ = kind;
    cause_ = cause;
}

ErrorKind StopSignal::Kind() const
{
    const std::lock_guard lock(mutex_);
    return kind_;
}

std::string StopSignal::Cause() const
{
    const std::lock_guard lock(mutex_);
    return cause_;
}

PortRecord ProvisionPort(const std::string& path, const ProvisionPlan& plan, IPortActivity& activity,
                         const StopSignal& stop)
{
    // The job is a temporary that lives until Run has returned its copy of the record.
    return ProvisionJob(path, plan, activity, stop).Run();
}

// std::to_string prints the uint8_t values as numbers, where a stream would print characters:
// true, 1, 4 gives "app 1.4".
std::string VersionText(bool application, uint8_t major, uint8_t minor)
{
    return std::string(application ? "app " : "boot ") + std::to_string(major) + "." + std::to_string(minor);
}

} // namespace orvalenctl
