// Runs a fuzz target without libFuzzer: each file named on the command line, and each
// file in each folder named, once, in name order. The tests of a build without
// QUIBBLER_FUZZ run the seeds and the regression inputs through it, so every input
// that once broke the program keeps being checked by the ordinary test suite.

#include "FuzzTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator files(arg, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            QStringList inFolder;
            while (files.hasNext())
                inFolder.append(files.next());
            inFolder.sort();
            inputs.append(inFolder);
        } else {
            inputs.append(arg);
        }
    }
    for (const QString& input : inputs) {
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(input));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        std::fprintf(stderr, "running %s (%lld bytes)\n", qPrintable(input), static_cast<long long>(bytes.size()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
    }
    std::fprintf(stderr, "%lld inputs ran\n", static_cast<long long>(inputs.size()));
    return inputs.isEmpty() ? 1 : 0;
}
