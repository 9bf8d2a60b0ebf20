# The fuzz targets, one fuzz/fuzz_NAME.cpp each; shared by the fuzz build and the test suite.
# scene_run plays what scene_loader only loads.
set(HARROWMARK_FUZZ_TARGETS scene_loader input_script profile_store scene_run)
