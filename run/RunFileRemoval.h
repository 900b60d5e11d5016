#pragma once
// The run files of a slot (temporary script, output, error, pager and page file) are removed when its
// script window closes and, for every slot, when the IDE ends, so nothing a run wrote stays behind in
// the private temporary folder (which lives in memory on most desktops).
namespace nv {

struct RunFileSet;

// Removes a run's files; a file that is not there is no error. Links are removed, never followed.
void removeRunFiles(const RunFileSet& files);
// The same for every slot.
void removeAllRunFiles();

} // namespace nv
