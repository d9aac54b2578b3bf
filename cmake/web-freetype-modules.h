// SPDX-License-Identifier: MIT
/* FreeType's module list for the web page (scripts/deps-web.sh): only what
 * opens and draws the game's TrueType fonts, so that the page does not carry
 * the drivers of other font formats. The build passes this file to every
 * FreeType source with -include, and its folder with -I: first it names
 * itself as the module list, then ftinit.c includes it as that list. */
#ifndef FT_USE_MODULE
#define FT_CONFIG_MODULES_H <web-freetype-modules.h>
#else
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
#endif
