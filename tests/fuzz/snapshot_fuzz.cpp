// snapshot_fuzz.cpp: libFuzzer target for the snapshot reader: any bytes as a snapshot file must
// be refused with a message or accepted as a snapshot the model can take one step with.
#include <unistd.h> // write, close, mkstemp, unlink

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/model.h"
#include "run/run.h"
#include "snapshot/snapshot.h"

extern const char* const kVizurazVersion;
const char* const kVizurazVersion = "fuzz"; // the programs define it with their command lines

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        InitGlobals();
        ReadData();
        ready = true;
    }
    char path[] = "/tmp/vz-snapshot-fuzz-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return 0;
    bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    Snapshot s;
    std::string error;
    bool ok = written && ReadSnapshotFile(path, &s, &error);
    unlink(path);
    if (!written) return 0;
    if (!ok) {
        if (error.empty()) abort(); // a refusal always says why
        return 0;
    }
    // An accepted snapshot must run: lay it out and take a step.
    gFieldX = s.FieldX;
    gFieldY = s.FieldY;
    StartReplicateFromSnapshot(s);
    StepSimulation();
    ResetReplicate();
    return 0;
}
