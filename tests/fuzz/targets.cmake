# The fuzz targets, one pair a line: the source file's name without ".cpp", then the library it
# needs. The libFuzzer build (tests/fuzz/CMakeLists.txt) and the run of every target over its
# seed files in the ordinary suite (tests/CMakeLists.txt) both read this list.
set(QMW_FUZZ_TARGET_LIST
  work_file_loader_fuzz qm_object_store
  config_reader_fuzz qm_shell
  number_reader_fuzz qm_console
  line_editor_fuzz qm_console
  key_decoder_fuzz qm_console
  mobfile_reader_fuzz qm_mobfile
  objfile_reader_fuzz qm_objfile
  shpfile_reader_fuzz qm_shpfile
  world_check_fuzz qm_worldcheck
  import_fuzz qm_object_store
  mobile_work_file_fuzz qm_mobile_store
  wldfile_reader_fuzz qm_wldfile
  room_work_file_fuzz qm_world_store
  zonfile_reader_fuzz qm_zonfile
  zone_work_file_fuzz qm_zone_store
  shop_work_file_fuzz qm_shop_store)
