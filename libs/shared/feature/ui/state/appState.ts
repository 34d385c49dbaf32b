// The `ui` slice: application-wide settings and the remote configuration.
import {
  actionCreatorsFor,
  getStorage,
  StorageKeys,
  updateConfig,
  type ActionsOf,
  type ReducerMap,
} from '@quorvanta/util';
import { CONTENT_URLS, PRODUCTION_API_URL, contentUrlOf, isEnv, type Env } from '../main/environments';

export type AppStateName = 'active' | 'inactive' | 'background' | 'initial';

/** A remote text: one entry per language ("de" is the base). */
export type LocalisedText = Record<string, string>;

export interface PayslipScanConfig {
  payslipScanDisabled: boolean;
  inhouseScanner: { quality: number; maxEdgeWidth: number };
}
export interface AddressSuggestionConfig {
  debounceTimeInMS: number;
}
export interface CalculationConfig {
  disabled: boolean;
}
export interface CompanionConfig {
  enabled: boolean;
  enabledInChat: boolean;
  chatDelay: number;
}
export interface PlausibilityCheckConfig {
  enabled: boolean;
  delayResult: boolean;
}
export interface ServerConfig {
  discount: { invite: { enabled: boolean; amountReferrer: number; amountInvitee: number; description?: string } };
}
export interface VastConfig {
  enabled: boolean;
  immediateEnabled: boolean;
  remindTimeoutDays: number;
}
export interface OptionsConfig {
  storeRatingTimeoutInSeconds: number;
  alwaysUseNativeSignatureViewForAndroid: boolean;
  useNativeSignatureViewForAndroidDevices: string[];
  contentUrl: string;
  minSignatureAreaFillRate: number;
  /** Markdown shown on the home screen, by language; none by default. */
  homeText?: LocalisedText;
}

export interface AppState {
  /** Debug mode: adds the debug parameters to every request. */
  debug: boolean;
  apiUrl: string;
  appState: AppStateName;
  appStateSince: number;
  /** Set once the feature flags are loaded. */
  appReady: boolean;
  /** Set once the remote configuration was fetched or failed. */
  remoteConfigInitialized: boolean;
  badConnection: boolean;
  devMenuOpen: boolean;
  dimensions: { width: number; height: number };
  modal: { screen: string; open: boolean };
  imageLightBox: { open: boolean; uri: string };
  settings: boolean;
  confetti: boolean;
  onboarding: LocalisedText;
  editing: { enabled: boolean };
  helpConfig: { alwaysHelpEnabled: boolean; supportEnabled: boolean };
  shopConfig: {
    enabled: boolean;
    feedbackDisabled: boolean;
    productSuggestionDisabled: boolean;
    texts?: LocalisedText;
  };
  promos: LocalisedText[];
  optionsConfig: OptionsConfig;
  forcedUpdates: { updateType: string };
  push: { authState: string };
  vast: VastConfig;
  payslipScan: PayslipScanConfig;
  addressSuggestion: AddressSuggestionConfig;
  calculation: CalculationConfig;
  companion: CompanionConfig;
  plausibilityCheck: PlausibilityCheckConfig;
  server: ServerConfig;
  shareOnInstagram: { enabled: boolean };
}

const PAYSLIP_SCAN_DEFAULT: PayslipScanConfig = {
  payslipScanDisabled: false,
  inhouseScanner: { quality: 70, maxEdgeWidth: 1920 },
};
const ADDRESS_SUGGESTION_DEFAULT: AddressSuggestionConfig = { debounceTimeInMS: 1500 };
const COMPANION_DEFAULT: CompanionConfig = { enabled: false, enabledInChat: false, chatDelay: 10 };
const PLAUSIBILITY_CHECK_DEFAULT: PlausibilityCheckConfig = { enabled: false, delayResult: true };

export const appInitialState: AppState = {
  debug: false,
  apiUrl: PRODUCTION_API_URL,
  appState: 'initial',
  appStateSince: 0,
  appReady: false,
  remoteConfigInitialized: false,
  badConnection: false,
  devMenuOpen: false,
  dimensions: { width: 0, height: 0 },
  modal: { screen: '', open: false },
  imageLightBox: { open: false, uri: '' },
  settings: false,
  confetti: false,
  onboarding: {},
  editing: { enabled: true },
  helpConfig: { alwaysHelpEnabled: false, supportEnabled: false },
  shopConfig: { enabled: true, feedbackDisabled: false, productSuggestionDisabled: false },
  promos: [],
  optionsConfig: {
    storeRatingTimeoutInSeconds: 5,
    alwaysUseNativeSignatureViewForAndroid: false,
    useNativeSignatureViewForAndroidDevices: [],
    contentUrl: CONTENT_URLS.prod,
    minSignatureAreaFillRate: 0.05,
  },
  forcedUpdates: { updateType: 'none' },
  push: { authState: 'AUTHORIZED' },
  vast: { enabled: true, immediateEnabled: false, remindTimeoutDays: 14 },
  payslipScan: PAYSLIP_SCAN_DEFAULT,
  addressSuggestion: ADDRESS_SUGGESTION_DEFAULT,
  calculation: { disabled: false },
  companion: COMPANION_DEFAULT,
  plausibilityCheck: PLAUSIBILITY_CHECK_DEFAULT,
  server: { discount: { invite: { enabled: true, amountReferrer: 10, amountInvitee: 10 } } },
  shareOnInstagram: { enabled: false },
};

export enum UiTypes {
  TRIGGER_DEBUG = 'QV/TRIGGER_DEBUG',
  CHANGE_ENV = 'QV/CHANGE_ENV',
  APPSTATE = 'QV/APPSTATE',
  SET_APP_READY = 'QV/SET_APP_READY',
  CHANGE_REMOTE_CONFIG_INITIALIZED = 'QV/CHANGE_REMOTE_CONFIG_INITIALIZED',
  CHANGE_BAD_CONNECTION = 'QV/CHANGE_BAD_CONNECTION',
  TRIGGER_DEV_MENU = 'QV/TRIGGER_DEV_MENU',
  RESIZE = 'QV/RESIZE',
  CHANGE_MODAL = 'QV/CHANGE_MODAL',
  CHANGE_IMAGE_LIGHT_BOX = 'QV/CHANGE_IMAGE_LIGHT_BOX',
  CHANGE_SETTINGS = 'QV/CHANGE_SETTINGS',
  CHANGE_CONFETTI = 'QV/CHANGE_CONFETTI',
  CHANGE_ONBOARDING = 'QV/CHANGE_ONBOARDING',
  CHANGE_EDITING = 'QV/CHANGE_EDITING',
  CHANGE_HELP = 'QV/CHANGE_HELP',
  CHANGE_SHOP = 'QV/CHANGE_SHOP',
  CHANGE_PROMOS = 'QV/CHANGE_PROMOS',
  CHANGE_OPTIONS = 'QV/CHANGE_OPTIONS',
  CHANGE_FORCED_UPDATES = 'QV/CHANGE_FORCED_UPDATES',
  CHANGE_PUSH = 'QV/CHANGE_PUSH',
  CHANGE_VAST = 'QV/CHANGE_VAST',
  CHANGE_PAYSLIPSCAN = 'QV/CHANGE_PAYSLIPSCAN',
  CHANGE_ADDRESSSUGGESTION = 'QV/CHANGE_ADDRESSSUGGESTION',
  CHANGE_CALCULATION = 'QV/CHANGE_CALCULATION',
  CHANGE_COMPANION = 'QV/CHANGE_COMPANION',
  CHANGE_PLAUSIBILITYCHECK = 'QV/CHANGE_PLAUSIBILITYCHECK',
  CHANGE_SERVER = 'QV/CHANGE_SERVER',
  CHANGE_SHARE_ON_INSTAGRAM = 'QV/CHANGE_SHARE_ON_INSTAGRAM',
}

type DeepPartial<T> = { [K in keyof T]?: T[K] extends object ? DeepPartial<T[K]> : T[K] };
/** Remote texts arrive as a map by language or as one plain (German) string. */
export type RemoteText = string | LocalisedText;

export interface UiPayloads {
  [UiTypes.TRIGGER_DEBUG]: { value: boolean };
  /** `env` names the environment when the switch should be remembered (and may sign out). */
  [UiTypes.CHANGE_ENV]: { apiUrl: string; env?: Env };
  [UiTypes.APPSTATE]: { appState: AppStateName; now?: number };
  [UiTypes.SET_APP_READY]: { value: boolean };
  [UiTypes.CHANGE_REMOTE_CONFIG_INITIALIZED]: { value: boolean };
  [UiTypes.CHANGE_BAD_CONNECTION]: { value: boolean };
  [UiTypes.TRIGGER_DEV_MENU]: { value: boolean };
  [UiTypes.RESIZE]: Partial<AppState['dimensions']>;
  [UiTypes.CHANGE_MODAL]: AppState['modal'];
  [UiTypes.CHANGE_IMAGE_LIGHT_BOX]: AppState['imageLightBox'];
  [UiTypes.CHANGE_SETTINGS]: { value: boolean };
  [UiTypes.CHANGE_CONFETTI]: { value: boolean };
  [UiTypes.CHANGE_ONBOARDING]: RemoteText;
  [UiTypes.CHANGE_EDITING]: { enabled: boolean };
  [UiTypes.CHANGE_HELP]: Partial<AppState['helpConfig']>;
  [UiTypes.CHANGE_SHOP]: Partial<Omit<AppState['shopConfig'], 'texts'>> & { texts?: RemoteText };
  [UiTypes.CHANGE_PROMOS]: RemoteText[];
  [UiTypes.CHANGE_OPTIONS]: Partial<Omit<OptionsConfig, 'homeText'>> & { homeText?: unknown };
  [UiTypes.CHANGE_FORCED_UPDATES]: AppState['forcedUpdates'];
  [UiTypes.CHANGE_PUSH]: AppState['push'];
  [UiTypes.CHANGE_VAST]: { disabled?: boolean; immediateDisabled?: boolean; remindTimeoutDays?: unknown };
  [UiTypes.CHANGE_PAYSLIPSCAN]: DeepPartial<PayslipScanConfig>;
  [UiTypes.CHANGE_ADDRESSSUGGESTION]: Partial<AddressSuggestionConfig>;
  [UiTypes.CHANGE_CALCULATION]: Partial<CalculationConfig>;
  [UiTypes.CHANGE_COMPANION]: Partial<CompanionConfig>;
  [UiTypes.CHANGE_PLAUSIBILITYCHECK]: Partial<PlausibilityCheckConfig>;
  [UiTypes.CHANGE_SERVER]: DeepPartial<ServerConfig>;
  [UiTypes.CHANGE_SHARE_ON_INSTAGRAM]: { enabled: boolean };
}

export type UiActions = ActionsOf<UiPayloads>;

const localised = (text: RemoteText): LocalisedText => (typeof text === 'string' ? { de: text } : { ...text });

export const uiReducers: ReducerMap<AppState, UiPayloads> = {
  [UiTypes.TRIGGER_DEBUG]: (draft, { value }) => {
    draft.debug = value;
    updateConfig({ debug: value });
  },
  [UiTypes.CHANGE_ENV]: (draft, { apiUrl, env }) => {
    updateConfig({ apiUrl });
    // Only a named switch is remembered; the start-up choice must not overwrite what was stored.
    if (isEnv(env)) void getStorage().setItem(StorageKeys.ENV, env);
    draft.apiUrl = apiUrl;
    // The help documents follow the back end; the remote configuration may still name another host.
    draft.optionsConfig.contentUrl = contentUrlOf(apiUrl);
  },
  [UiTypes.APPSTATE]: (draft, { appState, now }) => {
    draft.appState = appState;
    draft.appStateSince = now ?? Date.now();
  },
  [UiTypes.SET_APP_READY]: (draft, { value }) => {
    draft.appReady = value;
  },
  [UiTypes.CHANGE_REMOTE_CONFIG_INITIALIZED]: (draft, { value }) => {
    draft.remoteConfigInitialized = value;
  },
  [UiTypes.CHANGE_BAD_CONNECTION]: (draft, { value }) => {
    draft.badConnection = value;
  },
  [UiTypes.TRIGGER_DEV_MENU]: (draft, { value }) => {
    draft.devMenuOpen = value;
  },
  [UiTypes.RESIZE]: (draft, dimensions) => {
    Object.assign(draft.dimensions, dimensions);
  },
  [UiTypes.CHANGE_MODAL]: (draft, modal) => {
    draft.modal = modal;
  },
  [UiTypes.CHANGE_IMAGE_LIGHT_BOX]: (draft, lightBox) => {
    draft.imageLightBox = lightBox;
  },
  [UiTypes.CHANGE_SETTINGS]: (draft, { value }) => {
    draft.settings = value;
  },
  [UiTypes.CHANGE_CONFETTI]: (draft, { value }) => {
    draft.confetti = value;
  },
  [UiTypes.CHANGE_ONBOARDING]: (draft, text) => {
    draft.onboarding = localised(text);
  },
  [UiTypes.CHANGE_EDITING]: (draft, editing) => {
    draft.editing = editing;
  },
  [UiTypes.CHANGE_HELP]: (draft, help) => {
    Object.assign(draft.helpConfig, help);
  },
  [UiTypes.CHANGE_SHOP]: (draft, { texts, ...shop }) => {
    Object.assign(draft.shopConfig, shop);
    if (texts !== undefined) draft.shopConfig.texts = localised(texts);
  },
  [UiTypes.CHANGE_PROMOS]: (draft, promos) => {
    draft.promos = promos.map(localised);
  },
  [UiTypes.CHANGE_OPTIONS]: (draft, { homeText, ...options }) => {
    Object.assign(draft.optionsConfig, options);
    // Outside data: only texts are kept, whatever else arrives.
    if (typeof homeText === 'string') draft.optionsConfig.homeText = localised(homeText);
    else if (homeText && typeof homeText === 'object')
      draft.optionsConfig.homeText = Object.fromEntries(
        Object.entries(homeText).filter((entry): entry is [string, string] => typeof entry[1] === 'string'),
      );
  },
  [UiTypes.CHANGE_FORCED_UPDATES]: (draft, forced) => {
    draft.forcedUpdates = forced;
  },
  [UiTypes.CHANGE_PUSH]: (draft, push) => {
    draft.push = push;
  },
  [UiTypes.CHANGE_VAST]: (draft, { disabled, immediateDisabled, remindTimeoutDays }) => {
    if (disabled !== undefined) draft.vast.enabled = !disabled;
    if (immediateDisabled !== undefined) draft.vast.immediateEnabled = !immediateDisabled;
    if (typeof remindTimeoutDays === 'number' && remindTimeoutDays > 0)
      draft.vast.remindTimeoutDays = remindTimeoutDays;
  },
  // These four start again from their defaults, so keys the back end stops sending fall back.
  [UiTypes.CHANGE_PAYSLIPSCAN]: (draft, config) => {
    draft.payslipScan = {
      ...PAYSLIP_SCAN_DEFAULT,
      ...config,
      inhouseScanner: { ...PAYSLIP_SCAN_DEFAULT.inhouseScanner, ...config.inhouseScanner },
    };
  },
  [UiTypes.CHANGE_ADDRESSSUGGESTION]: (draft, config) => {
    draft.addressSuggestion = { ...ADDRESS_SUGGESTION_DEFAULT, ...config };
  },
  [UiTypes.CHANGE_COMPANION]: (draft, config) => {
    draft.companion = { ...COMPANION_DEFAULT, ...config };
  },
  [UiTypes.CHANGE_PLAUSIBILITYCHECK]: (draft, config) => {
    draft.plausibilityCheck = { ...PLAUSIBILITY_CHECK_DEFAULT, ...config };
  },
  [UiTypes.CHANGE_CALCULATION]: (draft, config) => {
    Object.assign(draft.calculation, config);
  },
  [UiTypes.CHANGE_SERVER]: (draft, config) => {
    Object.assign(draft.server.discount.invite, config.discount?.invite);
  },
  [UiTypes.CHANGE_SHARE_ON_INSTAGRAM]: (draft, value) => {
    draft.shareOnInstagram = value;
  },
};

export const uiAction = actionCreatorsFor<UiPayloads>();
/** Plain action that switches debug mode (storing the choice is `triggerDebug`'s business). */
export const setDebugFlag = uiAction(UiTypes.TRIGGER_DEBUG);
