# Made by cmake/unity_clashes.py: the unity groups of each target (QuibUnity.cmake).
# Files of a group define no name at file scope that another defines and
# spell no macro that another defines; a file in no group compiles alone.
quib_unity_group(clickpalette_gui_tests 1
  tests/clickpalette_gui/char_pages_test.cpp
  tests/clickpalette_gui/gui_env.cpp
  tests/clickpalette_gui/palette_dialog_test.cpp
  tests/clickpalette_gui/window_build_test.cpp
  tests/clickpalette_gui/window_classes_test.cpp
)
quib_unity_group(clickpalette_lib 1
  clickpalette/ae_commu.cpp
  clickpalette/ae_dep.cpp
  clickpalette/ae_help.cpp
  clickpalette/ae_images.cpp
  clickpalette/ck_char_tables.cpp
  clickpalette/ck_dialog_table.cpp
  clickpalette/ck_format.cpp
  clickpalette/ck_images.cpp
)
quib_unity_group(clickpalette_lib 2
  clickpalette/ck_date.cpp
  clickpalette/ck_dialog.cpp
  clickpalette/ck_pages.cpp
  clickpalette/ck_version.cpp
  clickpalette/cm_cffile.cpp
  clickpalette/cm_conf.cpp
  clickpalette/cm_log.cpp
  clickpalette/cm_wcs.cpp
)
quib_unity_group(clickpalette_lib 3
  clickpalette/cm_xerr.cpp
  clickpalette/cv_conv.cpp
  clickpalette/cv_locale.cpp
  clickpalette/jc_conn.cpp
  clickpalette/jc_iiim.cpp
  clickpalette/jm_auxdata.cpp
  clickpalette/jm_auxname.cpp
  clickpalette/jm_message.cpp
)
quib_unity_group(clickpalette_lib 4
  clickpalette/jc_pipe.cpp
  clickpalette/mf_ctrl.cpp
  clickpalette/mf_gdi.cpp
  clickpalette/mf_mfc.cpp
  clickpalette/mf_win32.cpp
  clickpalette/wd_kinds.cpp
  clickpalette/wd_widget.cpp
  clickpalette/xpm_picture.cpp
)
quib_unity_group(clickpalette_tests 1
  tests/clickpalette/ae_help_test.cpp
  tests/clickpalette/aux_channel_test.cpp
  tests/clickpalette/ck_char_test.cpp
  tests/clickpalette/ck_format_test.cpp
  tests/clickpalette/cm_conf_test.cpp
  tests/clickpalette/cm_log_test.cpp
  tests/clickpalette/cv_conv_test.cpp
  tests/clickpalette/jm_message_test.cpp
)
# clickpalette_tests: alone: tests/clickpalette/win32_functions_test.cpp
quib_unity_group(core_tests 1
  tests/ce/abbrev_delete_word_test.cpp
  tests/ce/bun_data_test.cpp
  tests/ce/bun_rep_test.cpp
  tests/ce/bunsetu_mng_test.cpp
  tests/ce/convert_engine_char_test.cpp
  tests/ce/convert_engine_katu_test.cpp
  tests/ce/convert_engine_test.cpp
  tests/ce/convert_engine_width_test.cpp
)
quib_unity_group(core_tests 2
  tests/ce/correct_history_test.cpp
  tests/ce/htbl_test.cpp
  tests/ce/kousei_mode_test.cpp
  tests/ce/minor_hinsi_test.cpp
  tests/ce/naka/agn_cat_test.cpp
  tests/ce/naka/analysis_access_test.cpp
  tests/ce/naka/analysis_cat_prp_test.cpp
  tests/ce/naka/analysis_cat_sel_test.cpp
)
quib_unity_group(core_tests 3
  tests/ce/decision_bunsetu_test.cpp
  tests/ce/naka/agn_chg_test.cpp
  tests/ce/naka/agn_kaku_test.cpp
  tests/ce/naka/analysis_dic_test.cpp
  tests/ce/naka/analysis_jikoho_test.cpp
  tests/ce/naka/analysis_kakari_test.cpp
  tests/ce/naka/analysis_learn_block_test.cpp
  tests/ce/naka/analysis_learn_cat_test.cpp
)
quib_unity_group(core_tests 4
  tests/ce/decision_history_test.cpp
  tests/ce/naka/agn_kousei_test.cpp
  tests/ce/naka/analysis_koho_pos_test.cpp
  tests/ce/naka/analysis_learn_test.cpp
  tests/ce/naka/analysis_learn_width_test.cpp
  tests/ce/naka/analysis_mitoroku_test.cpp
  tests/ce/naka/analysis_para_test.cpp
  tests/ce/naka/analysis_pick_test.cpp
)
quib_unity_group(core_tests 5
  tests/ce/naka/agn_sep_test.cpp
  tests/ce/naka/analysis_cat_buf_test.cpp
  tests/ce/naka/analysis_cat_post_test.cpp
  tests/ce/naka/analysis_cat_reject_test.cpp
  tests/ce/naka/analysis_cat_rel_test.cpp
  tests/ce/naka/analysis_cat_result_test.cpp
  tests/ce/naka/analysis_cat_yogen_test.cpp
  tests/ce/naka/analysis_same_check_test.cpp
)
quib_unity_group(core_tests 6
  tests/ce/naka/analysis_cat_data_test.cpp
  tests/ce/naka/analysis_suusi_henkan_test.cpp
  tests/ce/naka/analysis_suusi_test.cpp
  tests/ce/naka/analysis_test.cpp
  tests/ce/naka/analysis_zzbuf_test.cpp
  tests/ce/naka/bunmyaku_aux_fml_test.cpp
  tests/ce/naka/bunmyaku_div_learn_test.cpp
  tests/ce/naka/bunmyaku_numeral_test.cpp
)
quib_unity_group(core_tests 7
  tests/ce/naka/analysis_cat_dic_test.cpp
  tests/ce/naka/bunmyaku_divide_test.cpp
  tests/ce/naka/bunmyaku_rep_index_test.cpp
  tests/ce/naka/bunmyaku_replace_test.cpp
  tests/ce/naka/bunsetu_view_test.cpp
  tests/ce/naka/cmnt_manager_test.cpp
  tests/ce/naka/date_keyword_koho_test.cpp
  tests/ce/naka/prf_charcode_test.cpp
)
quib_unity_group(core_tests 8
  tests/ce/naka/analysis_cat_mat_test.cpp
  tests/ce/naka/cmnt_read_test.cpp
  tests/ce/naka/cmnt_string_test.cpp
  tests/ce/naka/kousei_cmnt_test.cpp
  tests/ce/naka/prf_date_test.cpp
  tests/ce/naka/prf_kakko_test.cpp
  tests/ce/naka/prf_keigo_test.cpp
  tests/ce/naka/prf_word_test.cpp
)
quib_unity_group(core_tests 9
  tests/ce/naka/analysis_fuzo_test.cpp
  tests/ce/naka/bunmyaku_bunya_test.cpp
  tests/ce/naka/bunmyaku_dic_data_test.cpp
  tests/ce/naka/sep_addr_test.cpp
  tests/ce/naka/sep_sel_bunsetu_plus_test.cpp
  tests/ce/naka/sep_sel_ex_kugiri_test.cpp
  tests/ce/naka/sep_sel_kakari3_test.cpp
  tests/ce/qbtime_calendar_test.cpp
)
quib_unity_group(core_tests 10
  tests/ce/naka/analysis_kakko_test.cpp
  tests/ce/naka/bunmyaku_dic_search_test.cpp
  tests/ce/naka/bunmyaku_test.cpp
  tests/ce/naka/bunmyaku_yogen_test.cpp
  tests/ce/naka/connection_cost_agreement_test.cpp
  tests/ce/naka/contextual_word_adjuster_test.cpp
  tests/ce/naka/fuzo_tables_test.cpp
  tests/ce/naka/prf_test.cpp
)
quib_unity_group(core_tests 11
  tests/ce/naka/analysis_kill_test.cpp
  tests/ce/naka/bunmyaku_enum_test.cpp
  tests/ce/qbtime_format_test.cpp
  tests/ce/qbtime_token_test.cpp
  tests/ce/ring_test.cpp
  tests/ce/roma_kana_test.cpp
  tests/ce/soto/association_module_test.cpp
  tests/ce/soto/cmanager_all_state_test.cpp
)
quib_unity_group(core_tests 12
  tests/ce/naka/analysis_learn_kugi_test.cpp
  tests/ce/naka/cpssrestricter_test.cpp
  tests/ce/naka/rep_learn_test.cpp
  tests/ce/naka/sep_out_test.cpp
  tests/ce/naka/sep_pass_kakari_test.cpp
  tests/ce/naka/sep_rec_test.cpp
  tests/ce/naka/sep_sel_evaluate_test.cpp
  tests/ce/naka/sep_sel_main_test.cpp
)
quib_unity_group(core_tests 13
  tests/ce/naka/analysis_read_dic_test.cpp
  tests/ce/naka/bunmyaku_hinsi_test.cpp
  tests/ce/qbtime_scan_test.cpp
  tests/ce/associate_data_mgr_test.cpp
  tests/ce/soto/cmanager_associate_search_test.cpp
  tests/ce/soto/cmanager_athen_test.cpp
  tests/ce/soto/cmanager_autoabbrev_test.cpp
  tests/ce/soto/cmanager_choice_test.cpp
)
quib_unity_group(core_tests 14
  tests/ce/naka/bunmyaku_katuyo_test.cpp
  tests/ce/naka/bunmyaku_kugiri_test.cpp
  tests/ce/naka/bunmyaku_learn_test.cpp
  tests/ce/naka/bunmyaku_normal_test.cpp
  tests/ce/naka/sep_connection_cost_test.cpp
  tests/ce/naka/sep_convert_test.cpp
  tests/ce/naka/sep_sel_cost_test.cpp
  tests/ce/naka/sep_sel_kakari_test.cpp
)
quib_unity_group(core_tests 15
  tests/ce/naka/bunmyaku_parallel_test.cpp
  tests/ce/naka/except_test.cpp
  tests/ce/soto/cmanager_associate_test.cpp
  tests/ce/soto/cmanager_commands_test.cpp
  tests/ce/soto/cmanager_compose_test.cpp
  tests/ce/soto/cmanager_convert_loop_test.cpp
  tests/ce/soto/cmanager_correct_test.cpp
  tests/ce/soto/cmanager_cycle_test.cpp
)
quib_unity_group(core_tests 16
  tests/ce/naka/bunmyaku_sync_test.cpp
  tests/ce/naka/recover_test.cpp
  tests/ce/naka/sep_main_test.cpp
  tests/ce/naka/sep_sel_shift_test.cpp
  tests/ce/naka/sep_sft_test.cpp
  tests/ce/naka/sep_spd_test.cpp
  tests/ce/naka/sep_uni_test.cpp
  tests/ce/naka/siji_ring_test.cpp
)
quib_unity_group(core_tests 17
  tests/ce/naka/cal_strategy_test.cpp
  tests/ce/naka/sep_answer_test.cpp
  tests/ce/soto/abbdic1/dic_sources_test.cpp
  tests/ce/soto/abbrev_test.cpp
  tests/ce/soto/auto_abbrev_test.cpp
  tests/ce/soto/cmanager_code_input_test.cpp
  tests/ce/soto/cmanager_dechis_test.cpp
  tests/ce/soto/cmanager_dic_requests_test.cpp
)
quib_unity_group(core_tests 18
  tests/ce/naka/connection_cost_calculator_test.cpp
  tests/ce/naka/sep_fuzo_out_test.cpp
  tests/ce/soto/cmanager_drm_search_test.cpp
  tests/ce/soto/cmanager_exchange_test.cpp
  tests/ce/soto/cmanager_explain_test.cpp
  tests/ce/soto/cmanager_focus_test.cpp
  tests/ce/soto/cmanager_guide_test.cpp
  tests/ce/soto/cmanager_key_string_test.cpp
)
quib_unity_group(core_tests 19
  tests/ce/naka/link_mrp_test.cpp
  tests/ce/naka/rep_data_test.cpp
  tests/ce/naka/siji_test.cpp
  tests/ce/soto/cmanager_commit_test.cpp
  tests/ce/soto/cmanager_drm_test.cpp
  tests/ce/soto/cmanager_fkey_test.cpp
  tests/ce/soto/cmanager_key_test.cpp
  tests/ce/soto/cmanager_koho_group_test.cpp
)
quib_unity_group(core_tests 20
  tests/ce/naka/sep_kakari_style_test.cpp
  tests/ce/soto/cmanager_koho_list_test.cpp
  tests/ce/soto/cmanager_koho_sort_test.cpp
  tests/ce/soto/cmanager_koho_step_test.cpp
  tests/ce/soto/cmanager_list_commands_test.cpp
  tests/ce/soto/cmanager_map_mem_test.cpp
  tests/ce/soto/cmanager_mode_test.cpp
  tests/ce/soto/cmanager_moji_test.cpp
)
quib_unity_group(core_tests 21
  tests/ce/naka/sep_sel_chk_table_test.cpp
  tests/ce/naka/standard_grammar_test.cpp
  tests/ce/soto/cmanager_kugiri_test.cpp
  tests/ce/soto/cmanager_mouse_test.cpp
  tests/ce/soto/cmanager_option_test.cpp
  tests/ce/soto/cmanager_phrase_rest_test.cpp
  tests/ce/soto/cmanager_reading_test.cpp
  tests/ce/soto/cmanager_recnv_test.cpp
)
quib_unity_group(core_tests 22
  tests/ce/qbtime_yomi_test.cpp
  tests/ce/soto/cmanager_reconvert_test.cpp
  tests/ce/soto/cmanager_reread_test.cpp
  tests/ce/soto/cmanager_romaji_test.cpp
  tests/ce/soto/cmanager_roman_shift_test.cpp
  tests/ce/soto/cmanager_sepa_thread_test.cpp
  tests/ce/soto/cmanager_spell_test.cpp
  tests/ce/soto/cmanager_state_test.cpp
)
quib_unity_group(core_tests 23
  tests/ce/soto/abbdic1/dic_auto_abbrev_test.cpp
  tests/ce/soto/cmanager_test.cpp
  tests/ce/soto/cmanager_word_delete_test.cpp
  tests/ce/soto/compound_english_learn_test.cpp
  tests/ce/soto/fwdmatch/dic_engine_test.cpp
  tests/ce/soto/fwdmatch/dic_match_test.cpp
  tests/ce/soto/fwdmatch/predict_module_test.cpp
  tests/ce/soto/kanji_info_module_test.cpp
)
quib_unity_group(core_tests 24
  tests/ce/soto/cmanager_subst_learn_test.cpp
  tests/ce/soto/cmanager_undo_test.cpp
  tests/ce/soto/cmanager_xfer_test.cpp
  tests/ce/soto/correct_by_history_test.cpp
  tests/ce/soto/session_exports_test.cpp
  tests/ce/soto/subst_learn_test.cpp
  tests/ce/spell_check_if_test.cpp
  tests/ce/spell_module_test.cpp
)
quib_unity_group(core_tests 25
  tests/platform/app_detect_test.cpp
  tests/platform/cm_conf_test.cpp
  tests/platform/comp_str_test.cpp
  tests/platform/custom_data_test.cpp
  tests/platform/decision_test.cpp
  tests/platform/folder_test.cpp
  tests/platform/history_file_test.cpp
  tests/platform/imm_store_test.cpp
)
quib_unity_group(core_tests 26
  tests/platform/itaiji_test.cpp
  tests/platform/key_table_test.cpp
  tests/platform/keyboard_layout_test.cpp
  tests/platform/launch_test.cpp
  tests/platform/mv_osdepend_test.cpp
  tests/platform/private_setting_test.cpp
  tests/platform/prof_item_test.cpp
  tests/platform/prof_registry_test.cpp
)
quib_unity_group(core_tests 27
  tests/platform/mstring_test.cpp
  tests/platform/mv_sjis_test.cpp
  tests/platform/prof_setting_read_test.cpp
  tests/platform/quib_dic_test.cpp
  tests/platform/reg_option_test.cpp
  tests/platform/shared_mem_test.cpp
  tests/platform/shared_name_test.cpp
  tests/platform/string_converter_test.cpp
)
quib_unity_group(core_tests 28
  tests/platform/prof_setting_save_test.cpp
  tests/platform/system_query_test.cpp
  tests/platform/ucs_unity_test.cpp
  tests/platform/ucs_width_test.cpp
  tests/platform/user_setup_test.cpp
  tests/platform/win_api_file_test.cpp
  tests/platform/win_api_link_test.cpp
  tests/platform/win_api_profile_test.cpp
)
quib_unity_group(core_tests 29
  tests/platform/win_api_string_test.cpp
  tests/platform/win_code_page_test.cpp
  tests/platform/win_dialog_test.cpp
  tests/platform/win_key_event_test.cpp
  tests/platform/win_memory_test.cpp
  tests/platform/win_menu_test.cpp
  tests/platform/win_resource_test.cpp
  tests/platform/winreg_test.cpp
)
quib_unity_group(core_tests 30
  tests/platform/win_layer_test.cpp
  tests/reference/drm_if_test.cpp
  tests/reference/drm_keyword_test.cpp
  tests/reference/drm_mng_test.cpp
  tests/reference/drm_reg_test.cpp
  tests/reference/drm_search_result_test.cpp
  tests/reference/rich_module_test.cpp
  tests/shell/byway_candidate_mgr_test.cpp
)
quib_unity_group(core_tests 31
  tests/reference/history_manager_test.cpp
  tests/reference/record_manager_test.cpp
  tests/shell/eng_open_test.cpp
  tests/shell/eng_test.cpp
  tests/shell/explain_view_test.cpp
  tests/shell/helper_links_test.cpp
  tests/shell/ime_blocks_test.cpp
  tests/shell/ime_system_test.cpp
)
quib_unity_group(core_tests 32
  tests/reference/rm_ex_if_test.cpp
  tests/shell/helper_mail_test.cpp
  tests/shell/koho_group_list_test.cpp
  tests/shell/learn_tools_test.cpp
  tests/shell/menu_keys_test.cpp
  tests/shell/shell_services_test.cpp
  tests/shell/yourei_comment_test.cpp
  tests/support/memory_settings.cpp
)
quib_unity_group(core_tests 33
  tests/reference/wickett_engine_test.cpp
  tests/shell/ime_entry_test.cpp
  tests/support/ui_window_fixture.cpp
  tests/ui/cand_accessor_test.cpp
  tests/ui/cand_glue_test.cpp
  tests/ui/caret_tool_tip_test.cpp
  tests/ui/comp_layout_test.cpp
  tests/ui/css_reader_test.cpp
)
quib_unity_group(core_tests 34
  tests/shell/ime_escape_test.cpp
  tests/shell/reconv_lib_test.cpp
  tests/ui/comment_wnd_test.cpp
  tests/ui/comp_str_wnd_test.cpp
  tests/ui/date_palette_test.cpp
  tests/ui/dic_switch_menu_test.cpp
  tests/ui/drm_entry_text_test.cpp
  tests/ui/drm_glue_test.cpp
)
quib_unity_group(core_tests 35
  tests/shell/ime_menu_test.cpp
  tests/ui/drm_layout_test.cpp
  tests/ui/drm_reference_test.cpp
  tests/ui/drm_rich_text_test.cpp
  tests/ui/ext_interfaces_test.cpp
  tests/ui/font_converter_test.cpp
  tests/ui/func_tool_tip_test.cpp
  tests/ui/guide_wnd_test.cpp
)
quib_unity_group(core_tests 36
  tests/shell/local_context_test.cpp
  tests/ui/homonym_wnd_test.cpp
  tests/ui/ime_ui_wnd_test.cpp
  tests/ui/increment_accessor_test.cpp
  tests/ui/library_dialogs_test.cpp
  tests/ui/module_list_test.cpp
  tests/ui/navi_link_test.cpp
  tests/ui/palette_context_test.cpp
)
quib_unity_group(core_tests 37
  tests/shell/reg_word_test.cpp
  tests/ui/increment_tip_test.cpp
  tests/ui/info_tips_test.cpp
  tests/ui/palette_row_test.cpp
  tests/ui/palette_wnd_test.cpp
  tests/ui/qb_button_test.cpp
  tests/ui/qb_data_common_header_test.cpp
  tests/ui/shared_item_test.cpp
)
quib_unity_group(core_tests 38
  tests/shell/win_ui_ctrlr_test.cpp
  tests/ui/qb_menu_test.cpp
  tests/ui/softkey_link_test.cpp
  tests/ui/sys_palette_test.cpp
  tests/ui/tag_data_test.cpp
  tests/ui/task_bar_manager_test.cpp
  tests/ui/text_pal_send_test.cpp
  tests/ui/tip_place_test.cpp
)
quib_unity_group(core_tests 39
  tests/shell/win_ui_direct_test.cpp
  tests/ui/info_tip_test.cpp
  tests/ui/tp_data_file_test.cpp
  tests/ui/tp_data_test.cpp
  tests/ui/tp_date_format_test.cpp
  tests/ui/tp_text_test.cpp
  tests/ui/tray_icon_test.cpp
  tests/ui/txt_plt_test.cpp
)
quib_unity_group(core_tests 40
  tests/shell/win_ui_key_test.cpp
  tests/ui/status_wnd_test.cpp
  tests/ui/subst_learn_tip_test.cpp
  tests/ui/ucs_text_test.cpp
  tests/ui/ui_bitmap_test.cpp
  tests/ui/ui_busyu_wnd_test.cpp
  tests/ui/ui_color_test.cpp
  tests/ui/ui_drm_wnd_test.cpp
)
quib_unity_group(core_tests 41
  tests/shell/win_ui_lists_test.cpp
  tests/ui/tool_tip_test.cpp
  tests/ui/ui_cand_panel_test.cpp
  tests/ui/ui_expln_test.cpp
  tests/ui/ui_fill_test.cpp
  tests/ui/ui_layout_manager_test.cpp
  tests/ui/ui_placement_test.cpp
  tests/ui/ui_style_test.cpp
)
quib_unity_group(core_tests 42
  tests/shell/win_ui_palette_test.cpp
  tests/ui/ui_basic_wnd_test.cpp
  tests/ui/ui_button_test.cpp
  tests/ui/ui_expln_services_test.cpp
  tests/ui/ui_status_sync_test.cpp
  tests/ui/ui_tab_test.cpp
  tests/ui/ui_wnd_test.cpp
  tests/ui/word_del_dlg_test.cpp
)
quib_unity_group(core_tests 43
  tests/shell/win_ui_side_test.cpp
  tests/ui/ui_draw_test.cpp
  tests/ui/ui_layout_wnd_test.cpp
)
quib_unity_group(core_tests 44
  tests/ui/func_key_guide_test.cpp
  tests/ui/ui_expln_wnd_test.cpp
  tests/ui/ui_panel_test.cpp
  tests/ui/ui_scroll_bar_test.cpp
)
quib_unity_group(core_tests 45
  tests/ui/status_mode_test.cpp
  tests/ui/ui_cand_wnd_test.cpp
)
# core_tests: alone: tests/ui/tip_escape_test.cpp tests/ui/ui_services_test.cpp tests/ui/ui_window_aids_test.cpp
quib_unity_group(de_tests 1
  tests/dic/block_info_test.cpp
  tests/dic/cat_info_test.cpp
  tests/dic/dic_bc_test.cpp
  tests/dic/dic_block_test.cpp
  tests/dic/dic_bytes_test.cpp
  tests/dic/dic_error_test.cpp
  tests/dic/dic_file_store_test.cpp
  tests/dic/dic_file_text_test.cpp
)
quib_unity_group(de_tests 2
  tests/dic/cmn_header_test.cpp
  tests/dic/cmnt_info_test.cpp
  tests/dic/dic_file_search_test.cpp
  tests/dic/dic_lib_unix_absent_test.cpp
  tests/dic/dic_manager_file_test.cpp
  tests/dic/dic_manager_handle_test.cpp
  tests/dic/dic_manager_test.cpp
  tests/dic/dic_old_test.cpp
)
quib_unity_group(de_tests 3
  tests/dic/dic_check_test.cpp
  tests/dic/dic_cont_edit_test.cpp
  tests/dic/dic_property_test.cpp
  tests/dic/mm_file_test.cpp
  tests/dic/qbde_export_test.cpp
  tests/dic/scrambler_test.cpp
)
quib_unity_group(de_tests 4
  tests/dic/dic_file_kinds_test.cpp
  tests/dic/dic_header_test.cpp
  tests/dic/quib_dic_test.cpp
)
quib_unity_group(de_tests 5
  tests/dic/dic_file_test.cpp
  tests/dic/list_tango_test.cpp
  tests/dic/yourei_data_test.cpp
)
quib_unity_group(de_tests 6
  tests/dic/dic_file_user_test.cpp
  tests/dic/tmp_auto_index_test.cpp
)
quib_unity_group(de_tests 7
  tests/dic/dic_file_word_test.cpp
  tests/dic/dic_lib_unix_test.cpp
)
quib_unity_group(de_tests 8
  tests/dic/dic_hinsi_test.cpp
  tests/dic/dic_set_test.cpp
  tests/dic/quib_file_test.cpp
)
# de_tests: alone: tests/dic/dic_lib_unix_file_test.cpp tests/dic/dic_record_test.cpp tests/dic/dic_resource_test.cpp tests/dic/dic_tables_test.cpp tests/dic/kugiri_info_test.cpp tests/dic/kyoki_buf_test.cpp tests/dic/lineup_info_test.cpp tests/dic/quib_dic_except_test.cpp tests/dic/recover_buf_test.cpp tests/dic/tango_info_edit_test.cpp tests/dic/user_dic_journal_test.cpp tests/dic/word_data_fuzz_test.cpp
quib_unity_group(host_tests 1
  tests/host/convert_session_test.cpp
  tests/host/host_codeconv_test.cpp
  tests/host/host_config_test.cpp
  tests/host/host_file_manager_test.cpp
  tests/host/host_functable_test.cpp
  tests/host/host_registry_test.cpp
  tests/host/host_wcs_test.cpp
  tests/host/ime_client_test.cpp
)
quib_unity_group(host_tests 2
  tests/host/key_names_test.cpp
  tests/host/keys_report_test.cpp
  tests/host/palette_daemon_test.cpp
  tests/host/quib_main_test.cpp
  tests/host/quibhost_test.cpp
  tests/host/terminal_keys_test.cpp
  tests/host/terminal_window_test.cpp
  tests/system/clause_candidates_system_test.cpp
)
quib_unity_group(host_tests 3
  tests/system/commit_learning_system_test.cpp
  tests/system/document_feed_system_test.cpp
  tests/system/module_load_system_test.cpp
  tests/system/request_cycle_system_test.cpp
  tests/system/session_requests_system_test.cpp
  tests/system/session_system_test.cpp
  tests/system/typing_pieces_system_test.cpp
)
# host_tests: alone: tests/system/dic_system_test.cpp tests/system/dictionary_requests_system_test.cpp tests/system/english_word_recovery_system_test.cpp
quib_unity_group(mkcosttable_lib 1
  tools/mkcosttable/cost_builder.cpp
  tools/mkcosttable/cost_inputs.cpp
)
quib_unity_group(mkdic_lib 1
  tools/mkcontext/context_data.cpp
  tools/mkcontext/context_rules.cpp
  tools/mkcontext/counter_codes.cpp
  tools/mkdic/build_report.cpp
  tools/mkdic/canna_reader.cpp
  tools/mkdic/charset.cpp
  tools/mkdic/corpus_tables.cpp
  tools/mkdic/dic_model.cpp
)
quib_unity_group(mkdic_lib 2
  tools/mkdic/case_frames.cpp
  tools/mkdic/dic_writer.cpp
  tools/mkdic/dump.cpp
  tools/mkdic/engine_folder.cpp
  tools/mkdic/front_end.cpp
  tools/mkdic/honorific.cpp
  tools/mkdic/ipadic_reader.cpp
  tools/mkdic/names.cpp
)
quib_unity_group(mkdic_lib 3
  tools/mkdic/fwd_writer.cpp
  tools/mkdic/kkc_model.cpp
  tools/mkdic/merge.cpp
  tools/mkdic/pairs.cpp
  tools/mkdic/pos_map.cpp
  tools/mkdic/postal.cpp
  tools/mkdic/ra_less.cpp
  tools/mkdic/reading_code.cpp
)
quib_unity_group(mkdic_lib 4
  tools/mkdic/predict_words.cpp
  tools/mkdic/semantic_codes.cpp
  tools/mkdic/skk_homophones.cpp
  tools/mkdic/small_dic.cpp
  tools/mkdic/substitutes.cpp
  tools/mkdic/text_file.cpp
  tools/mkdic/usage.cpp
  tools/mkdic/utf8.cpp
)
quib_unity_group(mkdic_lib 5
  tools/mkdic/stem.cpp
  tools/mkdic/vocabulary.cpp
)
quib_unity_group(mkgrammar_lib 1
  tools/mkgrammar/grammar_checks.cpp
  tools/mkgrammar/grammar_cpp.cpp
  tools/mkgrammar/grammar_report.cpp
  tools/mkgrammar/grammar_source.cpp
)
# mkgrammar_lib: alone: tools/mkgrammar/grammar_set.cpp
quib_unity_group(mkkanjiinfo_lib 1
  tools/mkkanjiinfo/kanjidic_reader.cpp
  tools/mkkanjiinfo/kanjiinfo_builder.cpp
)
quib_unity_group(mkrefdic_lib 1
  tools/mkrefdic/edict_reader.cpp
  tools/mkrefdic/record_dic_builder.cpp
  tools/mkrefdic/refdic_builder.cpp
)
quib_unity_group(quib20se 1
  modules/association/association_groups.cpp
  modules/association/association_module.cpp
)
quib_unity_group(quib_platform 1
  platform/byte_order.cpp
  platform/char_kind.cpp
  platform/cm_conf.cpp
  platform/cm_dlopen.cpp
  platform/cm_functable.cpp
  platform/cm_wcs.cpp
  platform/cmn_header_image.cpp
  platform/folder.cpp
)
quib_unity_group(quib_platform 2
  platform/folder_list.cpp
  platform/itaiji.cpp
  platform/mbstring.cpp
  platform/mstring.cpp
  platform/mv_osdepend.cpp
  platform/mv_resource.cpp
  platform/prof_registry.cpp
  platform/ucs_code_attr.cpp
)
quib_unity_group(quib_platform 3
  platform/ucs_width.cpp
  platform/win_api_file.cpp
  platform/win_api_profile.cpp
  platform/win_api_string.cpp
  platform/win_api_system.cpp
  platform/winreg.cpp
  platform/word_rotation.cpp
)
# quib_platform: alone: platform/winnls.cpp
quib_unity_group(quibhost 1
  host/convert_session.cpp
  host/dic_engine.cpp
  host/host_codeconv.cpp
  host/host_config.cpp
  host/host_functable.cpp
  host/host_utf.cpp
  host/host_wcs.cpp
  host/ime_client.cpp
)
quib_unity_group(quibhost 2
  host/dic_tool.cpp
  host/host_file_manager.cpp
  host/host_registry.cpp
  host/key_names.cpp
  host/keys_report.cpp
  host/option_requests.cpp
  host/quibhost.cpp
  host/terminal_keys.cpp
)
quib_unity_group(quibhost 3
  host/palette_daemon.cpp
  host/reference_registry.cpp
  host/terminal_window.cpp
)
# quibhost: alone: host/type_frontend.cpp
quib_unity_group(quibx3core_objs 1
  ce/abbrev_delete_word.cpp
  ce/bun_data.cpp
  ce/bun_rep.cpp
  ce/bunsetu_mng.cpp
  ce/convert_engine.cpp
  ce/convert_engine_char.cpp
  ce/convert_engine_katu.cpp
  ce/convert_katu_fuzo_data.cpp
)
quib_unity_group(quibx3core_objs 2
  ce/convert_engine_width.cpp
  ce/decision_bunsetu.cpp
  ce/decision_history.cpp
  ce/history_words.cpp
  ce/htbl.cpp
  ce/katu_tables.cpp
  ce/kousei_mode.cpp
  ce/minor_hinsi.cpp
)
quib_unity_group(quibx3core_objs 3
  ce/naka/agn_cat.cpp
  ce/naka/agn_chg.cpp
  ce/naka/agn_kousei.cpp
  ce/naka/agn_kousei_tbl.cpp
  ce/naka/analysis.cpp
  ce/naka/analysis_addr.cpp
  ce/naka/analysis_cat_buf.cpp
  ce/naka/analysis_cat_data.cpp
)
quib_unity_group(quibx3core_objs 4
  ce/naka/agn_kaku.cpp
  ce/naka/analysis_access.cpp
  ce/naka/analysis_cat_dic.cpp
  ce/naka/analysis_cat_mat.cpp
  ce/naka/analysis_cmnt.cpp
  ce/naka/analysis_gaku.cpp
  ce/naka/analysis_gaku_tango.cpp
  ce/naka/analysis_jikoho.cpp
)
quib_unity_group(quibx3core_objs 5
  ce/naka/agn_kkr.cpp
  ce/naka/agn_sep.cpp
  ce/naka/analysis_cat_match.cpp
  ce/naka/analysis_cvt_katu_fuzo.cpp
  ce/naka/analysis_dic_get.cpp
  ce/naka/analysis_learn.cpp
  ce/naka/analysis_learn_block.cpp
  ce/naka/analysis_learn_cat.cpp
)
quib_unity_group(quibx3core_objs 6
  ce/naka/analysis_cat_post.cpp
  ce/naka/analysis_dic.cpp
  ce/naka/analysis_jikoho_derive.cpp
  ce/naka/analysis_koho.cpp
  ce/naka/analysis_koho_pos.cpp
  ce/naka/analysis_learn_kugi.cpp
  ce/naka/analysis_learn_width.cpp
  ce/naka/analysis_prf_charcode.cpp
)
quib_unity_group(quibx3core_objs 7
  ce/naka/analysis_cat_prp.cpp
  ce/naka/analysis_cat_result.cpp
  ce/naka/analysis_fuzo_junction.cpp
  ce/naka/analysis_kakko.cpp
  ce/naka/analysis_mitoroku.cpp
  ce/naka/analysis_para.cpp
  ce/naka/analysis_prf_broken.cpp
  ce/naka/analysis_prf_correct.cpp
)
quib_unity_group(quibx3core_objs 8
  ce/naka/analysis_cat_reject.cpp
  ce/naka/analysis_prf_date.cpp
  ce/naka/analysis_prf_kakko.cpp
  ce/naka/analysis_prf_main.cpp
  ce/naka/analysis_prf_result.cpp
  ce/naka/analysis_suusi.cpp
  ce/naka/bunmyaku.cpp
  ce/naka/bunmyaku_bunya.cpp
)
quib_unity_group(quibx3core_objs 9
  ce/naka/analysis_cat_rel.cpp
  ce/naka/analysis_cat_sel.cpp
  ce/naka/analysis_prf_buntai.cpp
  ce/naka/analysis_read_dic.cpp
  ce/naka/analysis_same_check.cpp
  ce/naka/analysis_zzbuf.cpp
  ce/naka/bunmyaku_dic_chg.cpp
  ce/naka/bunmyaku_dic_search.cpp
)
quib_unity_group(quibx3core_objs 10
  ce/naka/analysis_cat_yogen.cpp
  ce/naka/bunmyaku_dic_data.cpp
  ce/naka/bunmyaku_div_learn.cpp
  ce/naka/bunmyaku_enum.cpp
  ce/naka/bunmyaku_normal.cpp
  ce/naka/bunmyaku_rep_index.cpp
  ce/naka/bunsetu.cpp
  ce/naka/cal_strategy.cpp
)
quib_unity_group(quibx3core_objs 11
  ce/naka/analysis_fuzo.cpp
  ce/naka/bunmyaku_divide.cpp
  ce/naka/bunmyaku_learn.cpp
  ce/naka/bunmyaku_par_info.cpp
  ce/naka/bunmyaku_sync.cpp
  ce/naka/cal_sub_viterbi_strategy.cpp
  ce/naka/cat_chk.cpp
  ce/naka/cat_mng.cpp
)
quib_unity_group(quibx3core_objs 12
  ce/naka/analysis_kakari.cpp
  ce/naka/bunmyaku_kugiri.cpp
  ce/naka/cat_tables.cpp
  ce/naka/cat_tng_mng.cpp
  ce/naka/cmnt_kind.cpp
  ce/naka/contextual_word_adjuster.cpp
  ce/naka/cwa_clause_view.cpp
  ce/naka/cwa_context_analyzer.cpp
)
quib_unity_group(quibx3core_objs 13
  ce/naka/analysis_kill.cpp
  ce/naka/bunmyaku_numeral.cpp
  ce/naka/cmnt_manager.cpp
  ce/naka/connection_cost_calculator.cpp
  ce/naka/date_keyword_koho.cpp
  ce/naka/douongo_cmnt_data.cpp
  ce/naka/exc_gak.cpp
  ce/naka/except_manager.cpp
)
quib_unity_group(quibx3core_objs 14
  ce/naka/analysis_kill_rules.cpp
  ce/naka/cmnt_string.cpp
  ce/naka/except.cpp
  ce/naka/fuzo_table.cpp
  ce/naka/kousei_cmnt_data.cpp
  ce/naka/kousei_cmnt_goyou.cpp
  ce/naka/rep_data_ex.cpp
  ce/naka/rep_learn.cpp
)
quib_unity_group(quibx3core_objs 15
  ce/naka/analysis_pick.cpp
  ce/naka/cmnt_string_read.cpp
  ce/naka/kousei_cmnt_tip.cpp
  ce/naka/sep_addr.cpp
  ce/naka/sep_fuzo_out.cpp
  ce/naka/sep_main.cpp
  ce/naka/sep_out.cpp
  ce/naka/sep_sel_chk_table.cpp
)
quib_unity_group(quibx3core_objs 16
  ce/naka/analysis_prf_hitei.cpp
  ce/naka/kousei_cmnt_goyou_ex.cpp
  ce/naka/recover.cpp
  ce/naka/recover_history.cpp
  ce/naka/sep_rec.cpp
  ce/naka/sep_sel_tables.cpp
  ce/naka/sep_spd_tables.cpp
  ce/naka/siji_search.cpp
)
quib_unity_group(quibx3core_objs 17
  ce/naka/analysis_prf_jyoshi.cpp
  ce/naka/bunmyaku_hinsi.cpp
  ce/naka/recover_eiji.cpp
  ce/naka/recover_record.cpp
  ce/naka/sep_answer.cpp
  ce/naka/sep_komagire.cpp
  ce/naka/sep_sel_bunsetu_plus.cpp
  ce/naka/sep_sel_ex_kugiri.cpp
)
quib_unity_group(quibx3core_objs 18
  ce/naka/analysis_prf_keigo.cpp
  ce/naka/sep_sel_rule_tables.cpp
  ce/naka/sep_spd.cpp
  ce/naka/sep_uni.cpp
  ce/naka/siji.cpp
  ce/naka/siji_ring.cpp
  ce/naka/tango_inf.cpp
  ce/qbtime_calendar.cpp
)
quib_unity_group(quibx3core_objs 19
  ce/naka/analysis_prf_kenjougo.cpp
  ce/naka/siji_walk.cpp
  ce/qbtime_format.cpp
  ce/qbtime_scan.cpp
  ce/qbtime_token.cpp
  ce/qbtime_yomi.cpp
  ce/roma_kana.cpp
  ce/soto/abbdic1/dic_auto_abbrev.cpp
)
quib_unity_group(quibx3core_objs 20
  ce/naka/analysis_prf_parse.cpp
  ce/soto/abbdic1/date_abbrev.cpp
  ce/soto/abbrev.cpp
  ce/soto/abbrev_aa.cpp
  ce/soto/abbrev_list.cpp
  ce/soto/abbrev_search.cpp
  ce/associate_data_mgr.cpp
  ce/soto/auto_abbrev.cpp
)
quib_unity_group(quibx3core_objs 21
  ce/naka/analysis_prf_ranuki.cpp
  ce/soto/busyu_data.cpp
  ce/soto/cmanager.cpp
  ce/soto/cmanager_all_state.cpp
  ce/soto/cmanager_associate.cpp
  ce/soto/cmanager_choice.cpp
  ce/soto/cmanager_code_input.cpp
  ce/soto/cmanager_complement.cpp
)
quib_unity_group(quibx3core_objs 22
  ce/naka/analysis_prf_syusyoku.cpp
  ce/soto/cmanager_athen.cpp
  ce/soto/cmanager_autoabbrev.cpp
  ce/soto/cmanager_commit.cpp
  ce/soto/cmanager_compose.cpp
  ce/soto/cmanager_correct.cpp
  ce/soto/cmanager_cycle.cpp
  ce/soto/cmanager_dic.cpp
)
quib_unity_group(quibx3core_objs 23
  ce/naka/analysis_prf_word.cpp
  ce/naka/analysis_suusi_henkan.cpp
  ce/naka/bunmyaku_replace.cpp
  ce/naka/sep_connection_cost.cpp
  ce/naka/sep_kakari_style.cpp
  ce/naka/sep_sel_evaluate.cpp
  ce/naka/sep_sel_kakari_low.cpp
  ce/naka/sep_sel_main.cpp
)
quib_unity_group(quibx3core_objs 24
  ce/naka/bunmyaku_aux_fml.cpp
  ce/soto/abbdic1/dic_sources.cpp
  ce/soto/cmanager_commands.cpp
  ce/soto/cmanager_convert_loop.cpp
  ce/soto/cmanager_cursor.cpp
  ce/soto/cmanager_dechis.cpp
  ce/soto/cmanager_dic_requests.cpp
  ce/soto/cmanager_dispatch.cpp
)
quib_unity_group(quibx3core_objs 25
  ce/naka/bunmyaku_katuyo.cpp
  ce/naka/kousei_cmnt_name.cpp
  ce/naka/recover_jump.cpp
  ce/naka/recover_rules.cpp
  ce/soto/cmanager_convert.cpp
  ce/soto/cmanager_display.cpp
  ce/soto/cmanager_display_width.cpp
  ce/soto/cmanager_docfeed.cpp
)
quib_unity_group(quibx3core_objs 26
  ce/naka/bunmyaku_parallel.cpp
  ce/naka/link_mrp.cpp
  ce/naka/rep_objects.cpp
  ce/soto/cmanager_decision.cpp
  ce/soto/cmanager_delete.cpp
  ce/soto/cmanager_dic_convert.cpp
  ce/soto/cmanager_drm.cpp
  ce/soto/cmanager_drm_search.cpp
)
quib_unity_group(quibx3core_objs 27
  ce/naka/bunmyaku_yogen.cpp
  ce/naka/siji_action.cpp
  ce/soto/cmanager_edit.cpp
  ce/soto/cmanager_edit_cycle.cpp
  ce/soto/cmanager_exchange.cpp
  ce/soto/cmanager_explain.cpp
  ce/soto/cmanager_fkey.cpp
  ce/soto/cmanager_focus.cpp
)
quib_unity_group(quibx3core_objs 28
  ce/naka/cpssrestricter.cpp
  ce/soto/cmanager_gaku.cpp
  ce/soto/cmanager_guide.cpp
  ce/soto/cmanager_key_string.cpp
  ce/soto/cmanager_koho_group.cpp
  ce/soto/cmanager_koho_step.cpp
  ce/soto/cmanager_kugiri.cpp
  ce/soto/cmanager_map_mem.cpp
)
quib_unity_group(quibx3core_objs 29
  ce/naka/kousei_cmnt_match.cpp
  ce/soto/cmanager_key.cpp
  ce/soto/cmanager_koho_list.cpp
  ce/soto/cmanager_list_commands.cpp
  ce/soto/cmanager_mode.cpp
  ce/soto/cmanager_moji.cpp
  ce/soto/cmanager_open.cpp
  ce/soto/cmanager_option.cpp
)
quib_unity_group(quibx3core_objs 30
  ce/naka/pssr_restricter.cpp
  ce/soto/cmanager_koho_sort.cpp
  ce/soto/cmanager_mouse.cpp
  ce/soto/cmanager_phrase_rest.cpp
  ce/soto/cmanager_reading.cpp
  ce/soto/cmanager_recnv.cpp
  ce/soto/cmanager_reconvert.cpp
  ce/soto/cmanager_roman_shift.cpp
)
quib_unity_group(quibx3core_objs 31
  ce/naka/rep_numbered_tests.cpp
  ce/soto/cmanager_reread.cpp
  ce/soto/cmanager_sepa_thread.cpp
  ce/soto/cmanager_state.cpp
  ce/soto/cmanager_subst_learn.cpp
  ce/soto/cmanager_undo.cpp
  ce/soto/cmanager_word_delete.cpp
  ce/soto/cmanager_write.cpp
)
quib_unity_group(quibx3core_objs 32
  ce/naka/sep_pass_kakari.cpp
  ce/naka/sep_sel_kakari.cpp
  ce/naka/sep_sel_rokuiin.cpp
  ce/naka/sep_sel_settogo.cpp
  ce/naka/sep_sel_shift.cpp
  ce/naka/sep_sel_shift_cost.cpp
  ce/naka/sep_symbols.cpp
  ce/soto/cmanager_roma_adjust.cpp
)
quib_unity_group(quibx3core_objs 33
  ce/naka/sep_sel_cost.cpp
  ce/soto/cmanager_romaji.cpp
  ce/soto/cmanager_spell.cpp
  ce/soto/correct_by_history.cpp
  ce/soto/fwdmatch/dic_engine.cpp
  ce/soto/if.cpp
  ce/soto/if_drm.cpp
  ce/soto/if_eng_unix.cpp
)
quib_unity_group(quibx3core_objs 34
  ce/naka/sep_sel_kakari3.cpp
  ce/naka/sep_sft.cpp
  ce/soto/cmanager_xfer.cpp
  ce/soto/fwdmatch/dic_match.cpp
  ce/soto/ini_soto_unix.cpp
  ce/spell_check_if.cpp
  platform/core/clipboard.cpp
  platform/core/comp_str.cpp
)
quib_unity_group(quibx3core_objs 35
  ce/soto/kse_if.cpp
  ce/soto/subst_learn.cpp
  platform/core/app_detect.cpp
  platform/core/custom_data.cpp
  platform/core/decision.cpp
  platform/core/decision_stock.cpp
  platform/core/dual_string.cpp
  platform/core/history_file.cpp
)
quib_unity_group(quibx3core_objs 36
  platform/core/decision_stock_packet.cpp
  platform/core/imm_store.cpp
  platform/core/key_send.cpp
  platform/core/key_table.cpp
  platform/core/launch.cpp
  platform/core/local_folder_path.cpp
  platform/core/module_instance.cpp
  platform/core/mv_sjis.cpp
)
quib_unity_group(quibx3core_objs 37
  platform/core/private_setting.cpp
  platform/core/prof_item.cpp
  platform/core/prof_item_table.cpp
  platform/core/prof_setting_read.cpp
  platform/core/prof_setting_restore.cpp
  platform/core/shared_data.cpp
  platform/core/shared_mem.cpp
  platform/core/shared_name.cpp
)
quib_unity_group(quibx3core_objs 38
  platform/core/prof_setting_save.cpp
  platform/core/quib_dar.cpp
  platform/core/string_converter.cpp
  platform/core/system_query.cpp
  platform/core/ucs_unity.cpp
  platform/core/user_file.cpp
  platform/core/user_setup.cpp
  platform/core/win/dialog.cpp
)
quib_unity_group(quibx3core_objs 39
  platform/core/quib_dic.cpp
  platform/core/reg_option.cpp
  platform/core/win/dc.cpp
  platform/core/win/dib.cpp
  platform/core/win/display.cpp
  platform/core/win/gdi.cpp
  platform/core/win/keyboard_layout.cpp
  platform/core/win/keyboard_state.cpp
)
quib_unity_group(quibx3core_objs 40
  platform/core/win/draw.cpp
  platform/core/win/mouse.cpp
  platform/core/win/resource.cpp
  platform/core/win/snapshot.cpp
  platform/core/win/system.cpp
  platform/core/win/win_clipboard.cpp
  platform/core/win/win_stubs.cpp
  platform/core/win/window.cpp
)
quib_unity_group(quibx3core_objs 41
  platform/core/win/layer.cpp
  platform/core/win/menu.cpp
  platform/core/win_key_event.cpp
  platform/core/yomi_code.cpp
  reference/drm_engine.cpp
  reference/drm_engine_rep.cpp
  reference/drm_if.cpp
  reference/drm_keyword.cpp
)
quib_unity_group(quibx3core_objs 42
  platform/core/win/message.cpp
  reference/drm_mng.cpp
  reference/drm_reg.cpp
  reference/drm_search_result.cpp
  reference/history_manager.cpp
  reference/rm_ex_if.cpp
  reference/wickett_engine.cpp
  reference/wickett_record.cpp
)
quib_unity_group(quibx3core_objs 43
  platform/core/win/text.cpp
  ce/byway_candidate_mgr.cpp
  shell/dll_main.cpp
  shell/eng.cpp
  shell/eng_exports.cpp
  shell/eng_open.cpp
  ce/explain_view.cpp
  shell/ime_entry.cpp
)
quib_unity_group(quibx3core_objs 44
  reference/wickett_search.cpp
  shell/helper_links.cpp
  shell/ime_escape.cpp
  ui/ime_menu.cpp
  shell/ime_query.cpp
  shell/ime_system.cpp
  shell/kana_key.cpp
  ce/koho_group_list.cpp
)
quib_unity_group(quibx3core_objs 45
  ui/ime_menu_tables.cpp
  shell/local_context_cands.cpp
  shell/local_context_update.cpp
  shell/local_engine.cpp
  shell/menu_keys.cpp
  ce/owned_text.cpp
  shell/quib_dialog.cpp
  shell/reconv_lib.cpp
)
quib_unity_group(quibx3core_objs 46
  shell/local_context.cpp
  shell/reg_word.cpp
  shell/win_ui_cand.cpp
  shell/win_ui_comp.cpp
  shell/win_ui_ctrlr.cpp
  shell/win_ui_ctrlr_sync.cpp
  shell/win_ui_direct.cpp
  shell/win_ui_guide.cpp
)
quib_unity_group(quibx3core_objs 47
  shell/win_ui_key.cpp
  shell/win_ui_palette.cpp
  shell/win_ui_side.cpp
  ce/yourei_comment.cpp
  ui/cand_accessor.cpp
  ui/cand_glue.cpp
  ui/cand_menu.cpp
  ui/caret_tool_tip.cpp
)
quib_unity_group(quibx3core_objs 48
  shell/win_ui_lists.cpp
  ui/comment_wnd.cpp
  ui/comp_layout.cpp
  ui/comp_menu.cpp
  ui/css_reader.cpp
  ui/drm_entry_text.cpp
  ui/drm_glue.cpp
  ui/drm_layout.cpp
)
quib_unity_group(quibx3core_objs 49
  shell/win_ui_tools.cpp
  ui/comp_str_wnd.cpp
  ui/dic_switch_menu.cpp
  ui/dual_comp_str_with_font.cpp
  ui/ext_interfaces.cpp
  ui/font_converter.cpp
  ui/homonym_wnd.cpp
  ui/ime_ui_wnd.cpp
)
quib_unity_group(quibx3core_objs 50
  ui/conjecture_tip.cpp
  ui/date_palette.cpp
  ui/drm_rich_text.cpp
  ui/func_key_guide.cpp
  ui/increment_accessor.cpp
  ui/increment_tip.cpp
  ui/locked_context.cpp
  ui/module_contents.cpp
)
quib_unity_group(quibx3core_objs 51
  ui/drm_reference.cpp
  ui/drm_wnd_glue.cpp
  ui/func_tool_tip.cpp
  ui/info_tips.cpp
  ui/module_list.cpp
  ui/mv_common_header.cpp
  ui/my_tab_ctrl.cpp
  ui/palette_context.cpp
)
quib_unity_group(quibx3core_objs 52
  ui/guide_wnd.cpp
  ui/library_dialogs.cpp
  ui/palette_row.cpp
  ui/qb_button.cpp
  ui/qb_data_common_header.cpp
  ui/qb_menu.cpp
  ui/shared_item.cpp
  ui/softkey_link.cpp
)
quib_unity_group(quibx3core_objs 53
  ui/info_tip.cpp
  ui/module_list_dlg.cpp
  ui/navi_link.cpp
  ui/qb_button_tables.cpp
  ui/spell_tool_tip.cpp
  ui/subst_learn_tip.cpp
  ui/sys_palette.cpp
  ui/tag_data.cpp
)
quib_unity_group(quibx3core_objs 54
  ui/palette_wnd.cpp
  ui/qb_menu_draw.cpp
  ui/status_mode.cpp
  ui/text_pal_send.cpp
  ui/tip_place.cpp
  ui/tip_text.cpp
  ui/tool_tip.cpp
  ui/tp_category.cpp
)
quib_unity_group(quibx3core_objs 55
  ui/status_wnd.cpp
  ui/task_bar_manager.cpp
  ui/tp_data.cpp
  ui/tp_date_format.cpp
  ui/tp_text.cpp
  ui/txt_plt.cpp
  ui/ui_basic_wnd.cpp
  ui/ui_bitmap.cpp
)
quib_unity_group(quibx3core_objs 56
  ui/tp_data_file.cpp
  ui/tray_icon.cpp
  ui/ucs_text.cpp
  ui/ui_busyu_place.cpp
  ui/ui_button.cpp
  ui/ui_color.cpp
  ui/ui_default_style.cpp
  ui/ui_draw_place.cpp
)
quib_unity_group(quibx3core_objs 57
  ui/ui_busyu_wnd.cpp
  ui/ui_cand_panel.cpp
  ui/ui_draw_face.cpp
  ui/ui_drm_page.cpp
  ui/ui_drm_wnd.cpp
  ui/ui_expln.cpp
  ui/ui_expln_services.cpp
  ui/ui_expln_wnd.cpp
)
quib_unity_group(quibx3core_objs 58
  ui/ui_cand_input.cpp
  ui/ui_cand_place.cpp
  ui/ui_cmnt_page.cpp
  ui/ui_exports.cpp
  ui/ui_fill.cpp
  ui/ui_image.cpp
  ui/ui_layout_panel.cpp
  ui/ui_layout_wnd.cpp
)
quib_unity_group(quibx3core_objs 59
  ui/ui_cand_wnd.cpp
  ui/ui_layout_reg.cpp
  ui/ui_placement.cpp
  ui/ui_scroll_panel.cpp
  ui/ui_services.cpp
  ui/ui_style.cpp
  ui/ui_tab.cpp
  ui/ui_text.cpp
)
quib_unity_group(quibx3core_objs 60
  ui/ui_cmnt_wnd.cpp
  ui/ui_messages.cpp
  ui/ui_notify.cpp
  ui/ui_scroll_bar.cpp
  ui/ui_timer.cpp
  ui/wait_tip.cpp
)
quib_unity_group(quibx3core_objs 61
  ui/ui_draw_mark.cpp
  ui/ui_layout_manager.cpp
  ui/ui_status_sync.cpp
  ui/ui_wnd.cpp
)
quib_unity_group(quibx3core_objs 62
  ui/ui_panel.cpp
  ui/ui_window_aids.cpp
)
# quibx3core_objs: alone: ui/ui_window_services.cpp ui/word_del_dlg.cpp
quib_unity_group(quibx3de_objs 1
  dic/block_info.cpp
  dic/cat_info.cpp
  dic/cmn_header.cpp
  dic/dic_bc.cpp
  dic/dic_bc_list.cpp
  dic/dic_block.cpp
  dic/dic_bt_link.cpp
  dic/dic_check.cpp
)
quib_unity_group(quibx3de_objs 2
  dic/cmnt_info.cpp
  dic/dic_bc_nion.cpp
  dic/dic_code.cpp
  dic/dic_data.cpp
  dic/dic_error.cpp
  dic/dic_file.cpp
  dic/dic_file_fwd_match.cpp
  dic/dic_file_mode_depend.cpp
)
quib_unity_group(quibx3de_objs 3
  dic/dic_cont_edit.cpp
  dic/dic_file_null.cpp
  dic/dic_file_rotation.cpp
  dic/dic_file_search.cpp
  dic/dic_file_text.cpp
  dic/dic_file_user.cpp
  dic/dic_file_user_fwd_match.cpp
  dic/dic_file_user_word.cpp
)
quib_unity_group(quibx3de_objs 4
  dic/dic_file_store.cpp
  dic/dic_file_word.cpp
  dic/dic_header.cpp
  dic/dic_hin_or_tbl.cpp
  dic/dic_hinsi.cpp
  dic/dic_hinsi_table.cpp
  dic/dic_ichion.cpp
  dic/dic_lib_unix.cpp
)
quib_unity_group(quibx3de_objs 5
  dic/dic_lib_unix_absent.cpp
  dic/dic_lib_unix_file.cpp
  dic/dic_manager.cpp
  dic/dic_manager_file.cpp
  dic/dic_manager_handle.cpp
  dic/dic_manager_lookup.cpp
  dic/dic_nion.cpp
  dic/dic_old.cpp
)
quib_unity_group(quibx3de_objs 6
  dic/dic_manager_util.cpp
  dic/dic_path.cpp
  dic/dic_property.cpp
  dic/dic_record.cpp
  dic/dic_res_blocks.cpp
  dic/dic_resource.cpp
  dic/dic_set_info.cpp
  dic/dic_set_learn.cpp
)
quib_unity_group(quibx3de_objs 7
  dic/dic_set.cpp
  dic/dic_set_list.cpp
  dic/dic_set_lookup.cpp
  dic/dic_set_register.cpp
  dic/dic_tail.cpp
  dic/kugiri_info.cpp
  dic/kyoki_buf.cpp
  dic/list_tango.cpp
)
quib_unity_group(quibx3de_objs 8
  dic/dic_set_fwd_match.cpp
  dic/lineup_info.cpp
  dic/mm_file.cpp
  dic/private_setting.cpp
  dic/qbde_export.cpp
  dic/quib_cell.cpp
  dic/quib_dic.cpp
  dic/quib_dic_anl.cpp
)
quib_unity_group(quibx3de_objs 9
  dic/quib_dic_cmn.cpp
  dic/quib_dic_except.cpp
  dic/quib_dic_utl.cpp
  dic/quib_file.cpp
  dic/quib_list.cpp
  dic/quib_mutex.cpp
  dic/recover_buf.cpp
  dic/scrambler.cpp
)
quib_unity_group(quibx3de_objs 10
  dic/quib_memory_access.cpp
  dic/tango_info_edit.cpp
  dic/tmp_auto_index.cpp
  dic/ucs_unity.cpp
  dic/user_dic_journal.cpp
  dic/yourei_data.cpp
)
quib_unity_group(quibx3de_objs 11
  dic/quib_storage_access.cpp
  dic/tango_info_edit_lookup.cpp
)
# quibx3de_objs: alone: dic/tmp_auto_data.cpp
quib_unity_group(recordmgr 1
  modules/recordmgr/record_file.cpp
  modules/recordmgr/recordmgr_module.cpp
)
quib_unity_group(tools_tests 1
  tests/tools/assoc_groups_test.cpp
  tests/tools/case_frames_test.cpp
  tests/tools/context_rules_test.cpp
  tests/tools/cost_inputs_test.cpp
  tests/tools/grammar_checks_test.cpp
  tests/tools/ipadic_reader_test.cpp
  tests/tools/juman_dic_test.cpp
  tests/tools/kkc_pairs_test.cpp
)
quib_unity_group(tools_tests 2
  tests/tools/context_data_test.cpp
  tests/tools/counter_codes_test.cpp
  tests/tools/lexicon_test.cpp
  tests/tools/mkkanjiinfo_test.cpp
  tests/tools/pair_conversion_test.cpp
  tests/tools/pos_map_test.cpp
  tests/tools/ra_less_test.cpp
  tests/tools/semantic_codes_test.cpp
)
quib_unity_group(tools_tests 3
  tests/tools/dic_writer_test.cpp
  tests/tools/front_end_test.cpp
  tests/tools/grammar_set_test.cpp
  tests/tools/honorific_test.cpp
  tests/tools/mkrefdic_test.cpp
  tests/tools/stem_test.cpp
)
quib_unity_group(tools_tests 4
  tests/tools/frequency_data_test.cpp
  tests/tools/grammar_source_test.cpp
  tests/tools/record_dic_builder_test.cpp
)
quib_unity_group(tools_tests 5
  tests/tools/fwd_dic_test.cpp
  tests/tools/merge_test.cpp
  tests/tools/reading_code_test.cpp
  tests/tools/system_dic_test.cpp
)
# tools_tests: alone: tests/tools/pairs_test.cpp tests/tools/skk_homophones_test.cpp tests/tools/small_dic_test.cpp
quib_unity_group(ui_display_tests 1
  tests/ui_display/increment_tip_display_test.cpp
  tests/ui_display/txt_plt_display_test.cpp
)
# ui_display_tests: alone: tests/ui_display/ui_display_test.cpp
