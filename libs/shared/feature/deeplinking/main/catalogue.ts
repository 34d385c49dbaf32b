// Deep-link actions: what each needs before it may run, and which events drop it while it waits.

export type DeepLinkDependency = 'profile' | 'bots' | 'remoteConfig';

const PROFILE = ['profile'] as const;
const PROFILE_BOTS = ['profile', 'bots'] as const;
const PROFILE_CONFIG = ['profile', 'remoteConfig'] as const;
const NONE = [] as const;

interface CatalogueEntry {
  dependencies: readonly DeepLinkDependency[];
  /** Events ("deepLinking:remove") that drop the action while it waits. */
  removeOn?: readonly string[];
  pushAlertCancelable?: boolean;
}

export const DEEP_LINK_CATALOGUE = {
  clientSurvey: { dependencies: PROFILE },
  clientSurveyWithSurveyId: { dependencies: PROFILE },
  changeEmail: { dependencies: PROFILE, removeOn: ['registration'] },
  changePassword: { dependencies: PROFILE, removeOn: ['registration'] },
  passwordDeleteConfirmed: { dependencies: PROFILE },
  oldEmailConfirmed: { dependencies: PROFILE },
  emailChangeConfirmed: { dependencies: PROFILE },
  invite: { dependencies: PROFILE },
  coupon: { dependencies: PROFILE },
  support: { dependencies: PROFILE },
  supportCenter: { dependencies: PROFILE, pushAlertCancelable: true },
  changeLanguage: { dependencies: PROFILE },
  aiCompanion: { dependencies: PROFILE },
  paymentSuccess: { dependencies: PROFILE_BOTS, removeOn: ['registration'] },
  taxYear: { dependencies: PROFILE_BOTS, removeOn: ['registration'] },
  payment: { dependencies: PROFILE_BOTS, removeOn: ['registration'] },
  task: { dependencies: PROFILE_BOTS, removeOn: ['registration'] },
  transferValues: { dependencies: PROFILE_BOTS },
  resetYear: { dependencies: PROFILE_BOTS },
  resetTask: { dependencies: PROFILE_BOTS },
  vast: { dependencies: PROFILE_CONFIG },
  referral: { dependencies: PROFILE_CONFIG },
  shop: { dependencies: PROFILE_CONFIG },
  shopProduct: { dependencies: PROFILE_CONFIG },
  accountConfirmed: { dependencies: NONE },
  loginConfirmed: { dependencies: NONE },
  accountDeleteConfirmed: { dependencies: NONE },
  passwordSetConfirmed: { dependencies: NONE },
  activateDebugMode: { dependencies: NONE },
  deactivateDebugMode: { dependencies: NONE },
  activateDevMenu: { dependencies: NONE },
  deactivateDevMenu: { dependencies: NONE },
  activateFeature: { dependencies: NONE },
  deactivateFeature: { dependencies: NONE },
  changeEnvironment: { dependencies: NONE },
  openBrowser: { dependencies: NONE },
  openWebFeature: { dependencies: NONE },
  setThemes: { dependencies: NONE },
  openThemeBuilder: { dependencies: NONE },
  noop: { dependencies: NONE },
  activateE2E: { dependencies: NONE },
  navigateBack: { dependencies: NONE },
  systemBarsHide: { dependencies: NONE },
  systemBarsRevert: { dependencies: NONE },
  changeLanguageDirectly: { dependencies: NONE },
} as const satisfies Record<string, CatalogueEntry>;

export type DeepLinkActionName = keyof typeof DEEP_LINK_CATALOGUE;

export interface DeepLinkAction {
  action: DeepLinkActionName;
  dependencies: readonly DeepLinkDependency[];
  removeOn?: readonly string[];
  pushAlertCancelable?: boolean;
  payload: Record<string, string>;
  /** The link as received. */
  url: string;
}

export const isDeepLinkActionName = (name: string): name is DeepLinkActionName =>
  Object.hasOwn(DEEP_LINK_CATALOGUE, name);

/** The catalogue entry of `name` as a pending action. */
export function catalogueAction(
  name: DeepLinkActionName,
  payload: Record<string, string> = {},
  url = '',
): DeepLinkAction {
  const entry: CatalogueEntry = DEEP_LINK_CATALOGUE[name];
  return {
    action: name,
    dependencies: entry.dependencies,
    ...(entry.removeOn ? { removeOn: entry.removeOn } : {}),
    ...(entry.pushAlertCancelable ? { pushAlertCancelable: true } : {}),
    payload,
    url,
  };
}

/** What the running application offers right now, for the dependencies of a waiting action. */
export interface DeepLinkReadiness {
  authenticated: boolean;
  yearsLoaded: boolean;
  remoteConfigInitialized: boolean;
}

export function dependenciesMet(action: DeepLinkAction, readiness: DeepLinkReadiness): boolean {
  return action.dependencies.every((dependency) => {
    switch (dependency) {
      case 'profile':
        return readiness.authenticated;
      case 'bots':
        return readiness.yearsLoaded;
      case 'remoteConfig':
        return readiness.remoteConfigInitialized;
    }
  });
}
