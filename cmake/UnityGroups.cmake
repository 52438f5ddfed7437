# The unity build's batches (VEIL_UNITY), written by scripts/unity-groups.py:
# no two sources of a batch share a file-local name. A source no batch
# names is compiled on its own.
#
# Left out:
#   Classes/interface/growth/ElvesAttributePage.cpp: uses namespace elvescare at file scope
#   Classes/interface/growth/ElvesFeedingPage.cpp: uses namespace elvescare at file scope
#   Classes/interface/growth/ElvesLStarPage.cpp: uses namespace elvescare at file scope
#   Classes/interface/growth/ElvesMapPage.cpp: uses namespace elvescare at file scope
#   libs/ccaudio/linux/CDAudioPlayer.cpp: defines the macro AL_ALEXT_PROTOTYPES
#   libs/ccbase/platform/linux/VideoLibs.cpp: defines the macro CC_STR2
#   libs/ccbase/shaders/ccShaders.cpp: defines the macro CC_FRAG_PRECISION
#   tests/Classes/game/test_feature_escort.cpp: does not compile in a unit: /work/main/tests/Classes/game/test_feature_escort.cpp:90:29: error: ‘NewPlayer’ was not declared in this scope; did you mean ‘m_pPlayer’?
#   tests/Classes/game/test_feature_generals.cpp: does not compile in a unit: /work/main/tests/Classes/game/test_feature_generals.cpp:93:5: error: ‘Feed’ was not declared in this scope
#   tests/Classes/game/test_feature_progress.cpp: does not compile in a unit: /work/main/tests/Classes/game/test_feature_progress.cpp:179:9: error: ‘Feed’ was not declared in this scope
#   tests/Classes/game/test_feature_social.cpp: does not compile in a unit: /work/main/tests/Classes/game/test_feature_social.cpp:123:9: error: ‘Feed’ was not declared in this scope
#   tests/Classes/game/test_feature_team.cpp: does not compile in a unit: /work/main/tests/Classes/game/test_feature_team.cpp:170:9: error: ‘Feed’ was not declared in this scope
#   tests/Classes/game/test_feature_union.cpp: does not compile in a unit: /work/main/tests/Classes/game/test_feature_union.cpp:158:5: error: ‘Feed’ was not declared in this scope
#   tests/Classes/scene/test_path_astar.cpp: uses namespace PathAStar at file scope
#   tests/ccaudio/test_audio_facade.cpp: uses namespace ccaudio at file scope
#   tests/ccaudio/test_audio_support.cpp: uses namespace ccaudio at file scope
#   tests/ccaudio/test_music.cpp: uses namespace ccaudio at file scope
#   tests/ccaudio/test_sound_decoder.cpp: uses namespace ccaudio at file scope
#   tests/ccaudio/test_sound_engine.cpp: uses namespace ccaudio at file scope
#   tests/ccbase/test_clock.cpp: uses namespace cc at file scope
#   tests/ccbase/test_cocoa.cpp: uses namespace cc at file scope
#   tests/ccbase/test_director.cpp: uses namespace cc at file scope
#   tests/ccbase/test_nodes.cpp: uses namespace cc at file scope
#   tests/ccbase/test_notification.cpp: uses namespace cc at file scope
#   tests/ccbase/test_scheduler.cpp: uses namespace cc at file scope
#   tests/ccbase/test_shaders.cpp: uses namespace cc at file scope
#   tests/ccbase/test_textures.cpp: uses namespace cc at file scope
#   tests/vxEngine/test_math.cpp: uses namespace vx::math at file scope
veil_unity_group(app_tests app_tests_0
  ${CMAKE_SOURCE_DIR}/tests/app/test_input_script.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/test_lua_option.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/test_startup.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/test_veilclient.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/test_video_libraries.cpp
)
veil_unity_group(ccaudio ccaudio_0
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/CDAudioManager.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/CDAudioSupport.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/CDBufferManager.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/CDSoundEngine.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/SimpleAudioEngine.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/linux/CDAudioDecoder.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/linux/CDAudioSession.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/linux/CDUtilities.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccaudio/linux/SimpleAudioEngineLinux.cpp
)
veil_unity_group(ccbase ccbase_0
  ${CMAKE_SOURCE_DIR}/libs/ccbase/CCConfiguration.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/CCDirector.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/CCScheduler.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/actions/CCActionManager.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/base_nodes/CCAffineTransform.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/base_nodes/CCNode.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCArray.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCAutoreleasePool.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCContentsOfFile.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCDictionary.cpp
)
veil_unity_group(ccbase ccbase_1
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCGeometry.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCInteger.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCObject.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCSet.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCString.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/cocoa/CCTime.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/keypad_dispatcher/CCKeypadDispatcher.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/keypad_dispatcher/CCKeypadHandler.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/GL/mat4stack.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/GL/matrix.cpp
)
veil_unity_group(ccbase ccbase_2
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/mat4.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/plane.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/ray2.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/utility.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/vec2.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/vec3.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/km/vec4.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/layers_scenes/CCLayer.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/layers_scenes/CCScene.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/CCClock.cpp
)
veil_unity_group(ccbase ccbase_3
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/CCCommon.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/CCEGLViewProtocol.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/CCFileUtils.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/CCImage.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/CCRandom.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CCAccelerometer.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CCApplication.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CCDevice.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CCDirectorCaller.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CCEGLView.cpp
)
veil_unity_group(ccbase ccbase_4
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CCFileUtilsLinux.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CCImageLinux.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CCVideoPlayer.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/CurlLibs.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/LinuxPaths.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/PlatformBridge.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/SdlPlatform.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/SettingsFile.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/SharedLibs.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/script_support/CCScriptSupport.cpp
)
veil_unity_group(ccbase ccbase_5
  ${CMAKE_SOURCE_DIR}/libs/ccbase/platform/linux/SecretLibs.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/shaders/CCGLProgram.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/shaders/CCShaderCache.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/shaders/ccGLStateCache.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/support/CCNotificationCenter.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/support/base64.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/support/ccUtils.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/support/user_default/CCUserDefault.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/text_input_node/CCIMEDispatcher.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/textures/CCTexture2D.cpp
)
veil_unity_group(ccbase ccbase_6
  ${CMAKE_SOURCE_DIR}/libs/ccbase/textures/CCTextureCache.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/textures/CCTexturePVR.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/textures/ZipUtils.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/touch_dispatcher/CCTouch.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/touch_dispatcher/CCTouchDispatcher.cpp
  ${CMAKE_SOURCE_DIR}/libs/ccbase/touch_dispatcher/CCTouchHandler.cpp
)
veil_unity_group(ccbase_tests ccbase_tests_0
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_device.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_fileutils.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_image.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_keypad_ime.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_km.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_shared_libs.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_user_default.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_video_libs.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_view.cpp
)
veil_unity_group(ccbase_tests ccbase_tests_1
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_plist.cpp
  ${CMAKE_SOURCE_DIR}/tests/ccbase/test_touch.cpp
)
veil_unity_group(game game_0
  ${CMAKE_SOURCE_DIR}/Classes/LuaInterface/ScriptRemoteCall.cpp
  ${CMAKE_SOURCE_DIR}/Classes/LuaInterface/ToLuaScript.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/GiftBagDataMgr.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/PropertyRecords.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/PublicDefineConfig.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/RoadMapManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/SkillSet.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/TowerConfig.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/VoiceRecord.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/XmlAttr.cpp
)
veil_unity_group(game game_1
  ${CMAKE_SOURCE_DIR}/Classes/data/dataread.cpp
  ${CMAKE_SOURCE_DIR}/Classes/data/zConfigDB.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/IOSiAP.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/JavaCallNativeFun.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/MemRecord.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/SecretStore.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/FunctionBar.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/SkillDemoView.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/activities/DailyActivityPointPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/activities/SignInRewardPage.cpp
)
veil_unity_group(game game_10
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/StoneCompose.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/PartnerSystemPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/GamePointLinePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/GetItemPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/GoodDescLines.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/ScoreShopData.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/SeekGoodsLockPage2.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/SeekGoodsLookup.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/ShopCount.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/ShoppingScorePage.cpp
)
veil_unity_group(game game_11
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MercenaryPage1.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MilitaryOfficerEquipmentPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/GoodDescBuilders.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/PhysicalBuying.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/DeleteRolePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/GameServerListPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/LoginArt.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/LoginBoxes.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/LoginEditBoxPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/NewCreateRolePage.cpp
)
veil_unity_group(game game_12
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MilitaryOfficerRoster.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/PlayersinfoPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/VersionUpdateCodes.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/results/ComResultPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/results/CopyActivityTallyPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/results/ExerciseScorePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/results/ResultGoods.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/AddfriendPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/CreateGameUnionPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/FriendPage.cpp
)
veil_unity_group(game game_13
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/ZhenFaPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElfLineageMainPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/GameUnionListPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/MyGameUnionInfoPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/MyTeamPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/MyUnionExercisesPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/TeamInvitationListPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/TeamListPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/net/ClientConnect.cpp
  ${CMAKE_SOURCE_DIR}/Classes/net/NetCipher.cpp
)
veil_unity_group(game game_14
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElvesAnimationPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/GoldSupplementaryMaterialshPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/ShoppingMallPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/net/zBytesStream.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/AI.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Buffer.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/CGeneral.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/CGoods.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/EquipRefreshConfig.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/GameObject.cpp
)
veil_unity_group(game game_15
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MiniMapPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/PointShopPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Monster.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/MonsterDisplay.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/MonsterScript.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/OfflinePlayer.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Player.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerDisplay.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerGenerals.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/SceneConfigMgr.cpp
)
veil_unity_group(game game_16
  ${CMAKE_SOURCE_DIR}/Classes/scene/SceneResult.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/SceneScript.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapeAI.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapeBlood.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapeEnemy.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapeMove.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapePosition.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapeScript.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/SkillTargets.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Spirit.cpp
)
veil_unity_group(game game_17
  ${CMAKE_SOURCE_DIR}/Classes/scene/TaskNpc.cpp
  ${CMAKE_SOURCE_DIR}/Classes/utility/AttributeText.cpp
  ${CMAKE_SOURCE_DIR}/Classes/utility/OpTexture.cpp
  ${CMAKE_SOURCE_DIR}/Classes/utility/ResourcePath.cpp
)
veil_unity_group(game game_2
  ${CMAKE_SOURCE_DIR}/Classes/interface/activities/TaskPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/activities/VIPPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/DuelBars.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/HighLadderChallengePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/HighLadderChallengeRewardPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/TheArenaRewardPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/BasicExercisePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/LimitKillOver.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/MiningRewardPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/SpiderCavesPage.cpp
)
veil_unity_group(game game_3
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/ChooseSkillToFightPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/EndlessTrialRankPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/GuaJiPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/SceneSweepRewardPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/WorldMapPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/YonghengshouweiscorePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/DescScroll.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/DialogBase.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/InputNumOrTextPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/Interface.cpp
)
veil_unity_group(game game_4
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/EndlessTrialPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/MiningPage1.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/EquipMarks.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/InterfacePageSets.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/MsgBoxPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/PageOpening.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/PageScript.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/PageText.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/PopUp4Page.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/ScriptDrawPage.cpp
)
veil_unity_group(game game_5
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/EndlessTrialRewardPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/NewSceneSelectPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/HunQiPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/QiangHuaMsgBoxPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/TimeCountDownPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/WaitingPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/AchievementPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/BeStrongerPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElfLineageFeed.cpp
)
veil_unity_group(game game_6
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/LimitKill.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/EquipCombinPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/WuJiangPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElfLineagePanels.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElvesCareLook.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElvesCareRules.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElvesDetailsPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElvesDraw.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ExperienceHelpPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/FreshRoleAttributePanel.cpp
)
veil_unity_group(game game_7
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/SummonBossPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/WujinshilianwaitingPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MercenaryListPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MilitaryOfficerAwakenPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElfLineageSkills.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/FreshRoleSetBonus.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/RoleSheetDraw.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/BossDescPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/EffectPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/EnemyBossNameBarPage.cpp
)
veil_unity_group(game game_8
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/SuppliesToEscortPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/EnemyNameBarPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/EssentialInformationReward.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/GameNotifyPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/HudDraw.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/HudRole.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MercenaryNameBarPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MovingTargetPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MovingTargetPage1.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/NameBarPage.cpp
)
veil_unity_group(game game_9
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/Gemcombiningpage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/DaojishiPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/TitlePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/NewHelperPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/NpcTalkBoxPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/PublicNotifyPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/SpecialEffectPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/SpecialGuidePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/TeammemberNameBarPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/ChargeSuccessPage.cpp
)
veil_unity_group(game game_gm_0
  ${CMAKE_SOURCE_DIR}/Classes/LuaInterface/CostomLuaInterface.cpp
  ${CMAKE_SOURCE_DIR}/Classes/LuaInterface/ScriptGuideGlue.cpp
  ${CMAKE_SOURCE_DIR}/Classes/LuaInterface/ScriptGuideWaits.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/DebugConsole.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/DownLoadFile.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerActivities.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerArena.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerArrows.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerCombat.cpp
)
veil_unity_group(game game_gm_1
  ${CMAKE_SOURCE_DIR}/Classes/LuaInterface/LuaCallbackManage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerConnection.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerCoord.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerEscort.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerFeaturePages.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerFight.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerFights.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerFrame.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerFreeFunctions.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerGuide.cpp
)
veil_unity_group(game game_gm_10
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/EquipLevelUpPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MilitaryOfficerMainPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MainScenePageTalk.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/GoodDesc2Page.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerRequest.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerRole.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerRoleGoods.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerSkill.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PublicScene.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Scene.cpp
)
veil_unity_group(game game_gm_11
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/InlayPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElvesMianPageDraw.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/EssentialInformation.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/ShopConvertPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerTask.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/SceneOpening.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/SceneStage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Shape.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapeDisplay.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapeUpdate.cpp
)
veil_unity_group(game game_gm_12
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/QianghuaPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/FreshRoleAttributePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MainScenePageSkills.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Skill.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/SkillDamage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/maincamera.cpp
  ${CMAKE_SOURCE_DIR}/Classes/utility/Base64Data.cpp
)
veil_unity_group(game game_gm_13
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/StrengthenEquipPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/SimpleInfoPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/ShopPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/ShapeOverlay.cpp
)
veil_unity_group(game game_gm_14
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/XiangQianPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/RoleSkillPage.cpp
)
veil_unity_group(game game_gm_15
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/SystemPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MercenaryPage2.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/BackpackPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/EquipGoodDescPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/SeekGoodsLockPage.cpp
)
veil_unity_group(game game_gm_16
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/GoodDescActions.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/results/SorceOverChoosePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerRoleValues.cpp
)
veil_unity_group(game game_gm_17
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/ShoppingBlackPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PromptGuide.cpp
)
veil_unity_group(game game_gm_18
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/VersionUpdatePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/results/FailPage.cpp
)
veil_unity_group(game game_gm_2
  ${CMAKE_SOURCE_DIR}/Classes/LuaInterface/ToLuaScriptMgr.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerGenerals.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerGuideOverlays.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerHire.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerInput.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerLadder.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerLogin.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerNet.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerNotify.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerOverlayEffects.cpp
)
veil_unity_group(game game_gm_3
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerGuideSteps.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerPageFunctions.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerProgress.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerQuest.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerReconnect.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerRequests.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerRewardOverlays.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerRewards.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerRole.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerRoleData.cpp
)
veil_unity_group(game game_gm_4
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerPrompts.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerScene.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerScript.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerScriptData.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerScriptHelpers.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerSpirits.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerTeam.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerText.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerTownHud.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerVoice.cpp
)
veil_unity_group(game game_gm_5
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerScriptResults.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerStateFunctions.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerUnion.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerVoiceStrip.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/GameServices.cpp
  ${CMAKE_SOURCE_DIR}/Classes/game/ScriptUtils.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/ExerciseBrowsePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/CustomsSelectPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/ForeverGuardPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/GamePromptPage.cpp
)
veil_unity_group(game game_gm_6
  ${CMAKE_SOURCE_DIR}/Classes/game/GameManagerSocial.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/JingJiChangRewardPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/JingJiChangeMyHpPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/TheArenaDirectPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/TeamCopyroomSelectPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/framework/PromptPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MilitaryOfficerIdentificationPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/AchievementGuidePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/ElvesMianPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/EssentialInformationPanels.cpp
)
veil_unity_group(game game_gm_7
  ${CMAKE_SOURCE_DIR}/Classes/interface/arena/TheArenaFightPreparePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/MasterTestPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/dungeons/WorldBossPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/FightSceneChatPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/FunctionGuidePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/GodGirlGuidePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MainScenePageDuel.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MainScenePageOverlays.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/WaitingEnterScenePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/LoginPage.cpp
)
veil_unity_group(game game_gm_8
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/ChongXingPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/EquipUpgradePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/generals/MilitaryOfficerSkillPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/hud/MainScenePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/items/QuickChangeEquip.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/MoorLandPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/RegisterPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/social/ChatRoomPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/CGoodsDrop.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Effect.cpp
)
veil_unity_group(game game_gm_9
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/EquipInheritPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/equipment/WashRefinePage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/growth/MeridianSystemPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/login/AccountBindingPages.cpp
  ${CMAKE_SOURCE_DIR}/Classes/interface/results/ExerciseFailPage.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/Map.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PathAStar.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerAutoCommand.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerFinalProperty.cpp
  ${CMAKE_SOURCE_DIR}/Classes/scene/PlayerMove.cpp
)
veil_unity_group(game_tests game_tests_0
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_combat_bindings.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_engine_bindings.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_global_scene_sound.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_gm_bindings.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_gm_overlay_account_bindings.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_guide_scripts.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_page_functions.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_script_bindings.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_script_commands.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_script_host.cpp
)
veil_unity_group(game_tests game_tests_1
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_player_bindings.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_script_conformance.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_script_waits.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_state_functions.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_waits_package.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/data/test_data_records.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/data/test_data_tables.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/data/test_datadump.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/data/test_voice_records.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_download_file.cpp
)
veil_unity_group(game_tests game_tests_10
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/login/test_login_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_equip_refresh.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_game_object.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_map_camera.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_monster_display.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_monster_fights.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_monster_summons.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_node_pool.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_offline_player.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_player_actor.cpp
)
veil_unity_group(game_tests game_tests_11
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_player_display.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_prompt_guide.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_quests.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_role_data.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_role_refresh.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_role_requests.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_roletool.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_scene.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_scene_config.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_scene_opening.cpp
)
veil_unity_group(game_tests game_tests_12
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_scene_messages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_shape.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/scene/test_skill.cpp
)
veil_unity_group(game_tests game_tests_2
  ${CMAKE_SOURCE_DIR}/tests/Classes/LuaInterface/test_world_bindings.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_feature_arena.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_feature_control.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_feature_scriptdata.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_feature_spirits.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_bridge.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_console.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_frame.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_input.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_manager.cpp
)
veil_unity_group(game_tests game_tests_3
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_feature_hire.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_notify.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_overlays.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_text.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_game_video.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_login_protocol.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/game/test_reconnection.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/arena/test_arena_duel_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/dungeons/test_campaign_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/dungeons/test_endless_trial_pages.cpp
)
veil_unity_group(game_tests game_tests_4
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/dungeons/test_escort_mentor_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/dungeons/test_idle_mining_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/dungeons/test_tower_wait_hunt_tally_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/dungeons/test_trial_boss_room_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_enhance_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_equip_services.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_gem_combining_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_inlay_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_qianghua_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_upgrade_page.cpp
)
veil_unity_group(game_tests game_tests_5
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/dungeons/test_guard_limitkill_worldmap_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_strengthen_lines.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_xiangqian_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/framework/test_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/framework/test_script_draw_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/generals/test_formation_catalogue_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/generals/test_mercenary_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/generals/test_military_officer_main_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/generals/test_partner_general_panel.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_elf_lineage_page.cpp
)
veil_unity_group(game_tests game_tests_6
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_strengthen_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/equipment/test_workshop_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/generals/test_general_equipment_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_elves_care_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_fresh_role_attribute_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_meridian_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_player_help_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_role_panel.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/hud/test_effect_overlays.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/hud/test_fight_bars.cpp
)
veil_unity_group(game_tests game_tests_7
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/generals/test_general_skill_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_elves_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_title_achievement_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/hud/test_fight_hud.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/hud/test_fight_portraits.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/hud/test_guide_overlays.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/hud/test_overlord_panels.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/hud/test_town_hud.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/hud/test_voice_strip.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_bag_page.cpp
)
veil_unity_group(game_tests game_tests_8
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/growth/test_role_skill_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_goods_actions.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_mall_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_materials_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_pickup_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_point_shops.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_seek_goods.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_shop_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_stamina_charge_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/login/test_button_captions.cpp
)
veil_unity_group(game_tests game_tests_9
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_goods_desc.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/items/test_shop_convert_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/login/test_landing_page.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/login/test_startup.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/results/test_exercise_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/results/test_result_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/interface/results/test_settlement_pages.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/net/test_client_connect.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/net/test_net_cipher.cpp
  ${CMAKE_SOURCE_DIR}/tests/Classes/net/test_zbytesstream.cpp
)
veil_unity_group(integration_tests integration_tests_0
  ${CMAKE_SOURCE_DIR}/tests/integration/DevServerProcess.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_actor_wire.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_arena_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_bag_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_campaign_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_channel_login.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_combat_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_combat_scripts_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_create_role_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_dungeon_opening_devserver.cpp
)
veil_unity_group(integration_tests integration_tests_1
  ${CMAKE_SOURCE_DIR}/tests/integration/test_elves_care_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_elves_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_enhance_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_fault_texts_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_arena_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_control_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_escort_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_ladder_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_mall_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_progress_devserver.cpp
)
veil_unity_group(integration_tests integration_tests_2
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_scriptdata_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_shops_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_team_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_feature_union_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_fight_hud_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_general_growth_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_generals_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_gm_account_requests_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_growth_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_guide_devserver.cpp
)
veil_unity_group(integration_tests integration_tests_3
  ${CMAKE_SOURCE_DIR}/tests/integration/test_idle_mining_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_input_script_parse.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_input_script_wait_msg.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_login_scenario.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_mall_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_mercenaries_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_mercenary_pages_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_modes_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_monster_fight_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_offline_player_devserver.cpp
)
veil_unity_group(integration_tests integration_tests_4
  ${CMAKE_SOURCE_DIR}/tests/integration/test_pages_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_player_bindings_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_player_display_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_player_window_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_quests_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_result_pages_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_role_data_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_role_pages_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_role_sheet_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_scene_devserver.cpp
)
veil_unity_group(integration_tests integration_tests_5
  ${CMAKE_SOURCE_DIR}/tests/integration/test_scene_script_fight_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_scene_wire.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_script_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_script_draw_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_script_requests_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_settlement_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_spirit_run.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_startup_scenario.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_town_guide_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_town_hud_devserver.cpp
)
veil_unity_group(integration_tests integration_tests_6
  ${CMAKE_SOURCE_DIR}/tests/integration/test_trial_boss_room_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_voice_strip_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_wire_devserver.cpp
  ${CMAKE_SOURCE_DIR}/tests/integration/test_workshops_devserver.cpp
)
veil_unity_group(veil_testsupport veil_testsupport_0
  ${CMAKE_SOURCE_DIR}/tests/support/FaultProxy.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/FileFolders.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/FingerTouch.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/LoopbackPeer.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/PageTap.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/ResourceRootTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/SetDigits.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/UiTestSupport.cpp
)
veil_unity_group(veil_testsupport veil_testsupport_1
  ${CMAKE_SOURCE_DIR}/tests/support/HttpTestServer.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/empty.cpp
)
veil_unity_group(vxengine vxengine_0
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxConsole.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxEngine.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxFormat/vxFormat.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxGraphics/vxGraphics.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxGraphics/vxGraphicsRender.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxHttp/vxHttp.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxInput/vxInput.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxMath/vxMath.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxAnimation.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxJoint.cpp
)
veil_unity_group(vxengine vxengine_1
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxLanguage/vxLanguage.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxModel.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxModelEffect.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxModelInstance.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxModelManager.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxModelReader.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxModelRender.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxParticleEmitter.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxResource/vxMd5.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxResource/vxResource.cpp
)
veil_unity_group(vxengine vxengine_2
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxModel/vxRibbon.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxResource/vxZip.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxTime.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxTool/AudioQueue.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxTool/Recorder.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxTool/SpeexPlayer.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxTool/VoiceMessage.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxTool/linux/OpenALAudioQueue.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxTool/vxTool.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxButton.cpp
)
veil_unity_group(vxengine vxengine_3
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxComboBox.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxControl.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxEditBox.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxFont.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxImage.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxImageSet.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxParticleSystem.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxRichText.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxTextEx.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxUIManager.cpp
)
veil_unity_group(vxengine vxengine_4
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxDialog.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxListBox.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxStatic.cpp
)
veil_unity_group(vxengine vxengine_5
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxScrollbar.cpp
  ${CMAKE_SOURCE_DIR}/libs/vxEngine/source/vxUI/vxWindow.cpp
)
veil_unity_group(vxengine_tests vxengine_tests_0
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_animation.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_ctl_basic.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_format.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_graphics.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_http.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_imageset.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_language.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_model_effects.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_resource.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_time_console.cpp
)
veil_unity_group(vxengine_tests vxengine_tests_1
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_ctl_list.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_ctl_text.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_font.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_model_file.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_ui_particle.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_voice.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_window.cpp
)
veil_unity_group(vxengine_tests vxengine_tests_2
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_dialog.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_input_queue.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_quads.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_text_scale.cpp
)
veil_unity_group(vxengine_tests vxengine_tests_3
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_emitter_ribbon.cpp
  ${CMAKE_SOURCE_DIR}/tests/vxEngine/test_richtext.cpp
)
